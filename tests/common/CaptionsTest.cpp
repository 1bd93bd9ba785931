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
    EXPECT_EQ(accepted(kSite), "Zerariredevuz OV v3.1.0 - MAYOR 12 B 1 3 IZDA");
    EXPECT_EQ(copied(kSite), "Zerariredevuz OV - MAYOR 12 B 1 3 IZDA");
}

// The site follows the dash after one blank, and its words are parted by one blank
// whichever fields are empty: the list's location as the list joins it (empty fields
// leave doubled blanks there) reads the same as the six fields of an Accept.
TEST(Captions, TheSiteIsPartedFromTheDashAndItsWordsByOneBlank)
{
    struct Case {
        const char* what;
        QString caption;
        const char* expected;
    };
    const Case cases[] = {
        {"selected, as the list joins the site", selected("CALLE MAYOR 12  A 3 IZ"),
            "Zerariredevuz OV v3.1.0 - CALLE MAYOR 12 A 3 IZ"},
        {"selected, a site with a leading blank", selected(" MAYOR 12"), "Zerariredevuz OV v3.1.0 - MAYOR 12"},
        {"accepted, only the street", accepted({"MAYOR", "", "", "", "", ""}), "Zerariredevuz OV v3.1.0 - MAYOR"},
        {"accepted, gaps between fields", accepted({"CALLE MAYOR", "12", "", "A", "", "IZ"}),
            "Zerariredevuz OV v3.1.0 - CALLE MAYOR 12 A IZ"},
        {"copied, gaps between fields", copied({"Copia de MAYOR", "", "", "", "3", ""}),
            "Zerariredevuz OV - Copia de MAYOR 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.caption, c.expected) << c.what;
}

} // namespace
