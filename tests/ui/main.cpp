// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI tests run on real widgets, offscreen, in one application object.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/testing/test_hooks.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::testing::usePrivateSettings();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
