// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clean catalogue state and no injected faults around every storage test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/litrec.h"
#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/storage/fixture.h"

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model::reset();
        model::flag = new model::flagrec;
        storage::faults() = {};
    }
    void TearDown() override {
        storage::faults() = {};
        model::reset();
    }

    // The titles of the record list from anfang to ende.
    static std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next)
            t.emplace_back(model::text(p->Titel));
        return t;
    }

    static void addRecord(std::string_view titel, std::uint16_t nummer = 0) {
        auto* r = new model::tlitrec;
        model::setText(r->Titel, titel);
        r->nummer = nummer;
        model::appendRecord(r);
    }

    // The empty password, scrambled.
    static model::Titelarray emptyPassword() {
        model::Titelarray pw{};
        pw[0] = '\x7f';
        return pw;
    }

    fixture::TempDir dir;
};
