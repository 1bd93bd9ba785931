#include "common/Captions.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace common::captions;

namespace {

const QStringList kSite = {"MAYOR", "12", "B", "1", "3", "IZDA"};

TEST(Captions, EachTurnOfAnInstallationHasItsOwnForm)
{
    EXPECT_EQ(atLoad(), "Zerariredevuz OV v.3.1.0");
    EXPECT_EQ(newInstallation(), "Zerariredevuz OV");
    EXPECT_EQ(deleted(), "Zerariredevuz OV");
    EXPECT_EQ(selected(" MAYOR 12"), "Zerariredevuz OV v3.1.0 - MAYOR 12");
    EXPECT_EQ(accepted(kSite), "Zerariredevuz OV v3.1.0 - MAYOR 12 B 1 3 IZDA");
    EXPECT_EQ(copied(kSite), "Zerariredevuz OV -  MAYOR 12 B 1 3 IZDA");
}

TEST(Captions, EmptySiteFieldsStillGiveTheirBlank)
{
    EXPECT_EQ(accepted({"MAYOR", "", "", "", "", ""}), "Zerariredevuz OV v3.1.0 - MAYOR     ");
}

} // namespace
