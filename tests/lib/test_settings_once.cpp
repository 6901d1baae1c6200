// Reporting a failed write of the settings file once: the windows that write it
// (Open Game, every language application) share this rule.
#include "games/uniGameFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rav;

TEST(SettingsReportedOnce, FirstFailureRaisesRepeatsAreSilentUntilASuccess)
{
    auto st = std::make_unique<AppState>();
    int runs = 0;
    const auto failing = [&runs] {
        ++runs;
        throw SettingsWriteError(QStringLiteral("cannot write"));
    };
    EXPECT_THROW(ReportSettingsErrorOnce(*st, failing), SettingsWriteError);
    EXPECT_NO_THROW(ReportSettingsErrorOnce(*st, failing));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(st->SettingsErrorShown);

    ReportSettingsErrorOnce(*st, [] {});
    EXPECT_FALSE(st->SettingsErrorShown);
    EXPECT_THROW(ReportSettingsErrorOnce(*st, failing), SettingsWriteError);

    // Another error (a language file that cannot be read) is reported every
    // time and leaves the settings rule as it stands.
    const auto unreadable = [] { throw RunError(QStringLiteral("cannot read")); };
    EXPECT_THROW(ReportSettingsErrorOnce(*st, unreadable), RunError);
    EXPECT_THROW(ReportSettingsErrorOnce(*st, unreadable), RunError);
    EXPECT_TRUE(st->SettingsErrorShown);
    EXPECT_NO_THROW(ReportSettingsErrorOnce(*st, failing));
}
