// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh catalogue and no injected faults around every storage test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "model/catalogue.h"
#include "storage/catalogue_file.h"
#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/storage/fixture.h"

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override { storage::faults() = {}; }
    void TearDown() override { storage::faults() = {}; }

    // The titles of the record list from anfang to ende.
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            t.emplace_back(model::text(p->Titel));
        return t;
    }

    void addRecord(std::string_view titel, std::uint16_t nummer = 0) {
        auto* r = new model::tlitrec;
        model::setText(r->Titel, titel);
        r->nummer = nummer;
        catalogue.appendRecord(r);
    }

    // The empty password, scrambled.
    static model::Titelarray emptyPassword() {
        model::Titelarray pw{};
        pw[0] = '\x7f';
        return pw;
    }

    // Saves the catalogue to name in a child process whose machine stops after the
    // given number of steps (see Faults::stopAfter) with the faults given besides; true
    // when the save was done before the stop came.
    bool saveStoppedAfter(int stop, const std::string& name, storage::Faults faults = {}) {
        const pid_t child = ::fork();
        if (child == 0) {
            faults.stopAfter = stop;
            storage::faults() = faults;
            const bool ok = storage::Datei_Speichern(catalogue, name, emptyPassword()) == 0;
            ::_exit(ok && storage::faults().steps < stop ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    model::Catalogue catalogue;
    fixture::TempDir dir;
};
