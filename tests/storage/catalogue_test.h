// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh catalogue and no injected faults around every storage test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue.h"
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

    model::Catalogue catalogue;
    fixture::TempDir dir;
};
