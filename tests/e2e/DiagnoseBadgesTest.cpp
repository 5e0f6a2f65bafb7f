/*
 * Runs the real binary once with --diagnose-badges --self-test in a temporary home folder and
 * reads back what it printed. The test first settles that the program ended normally with code 0,
 * then that standard output is a single line of JSON, and then compares the object's keys and
 * values with what the self-test's desktop must yield.
 */
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(DiagnoseBadges, SelfTestPrintsOneJsonDocumentAndExitsZero)
{
    // Declared before the process, so it is destroyed after it: on an early return the QProcess
    // destructor still ends the program while its home folder object exists.
    morvick::test::TempFolder home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MORVICK_BINARY), {QStringLiteral("--diagnose-badges"), QStringLiteral("--self-test")});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray output = process.readAllStandardOutput();
    ASSERT_TRUE(output.endsWith('\n'));
    EXPECT_EQ(output.count('\n'), 1); // one line: one document, nothing else
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(output, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << output.toStdString();
    ASSERT_TRUE(document.isObject());
    const QJsonObject object = document.object();
    // QJsonObject::keys() comes back sorted, so the expected names must stay in alphabetical
    // order, and a key added to the report has to be added here too.
    EXPECT_EQ(object.keys(), (QStringList {QStringLiteral("accessibilityTrusted"), QStringLiteral("count"),
                                           QStringLiteral("diagnostic"), QStringLiteral("selfTestBadge"),
                                           QStringLiteral("suspended")}));
    EXPECT_EQ(object.value(QStringLiteral("diagnostic")).toString(), QStringLiteral("badges"));
    // The simulated desktop trusts us, is unlocked and holds this program,
    // whose own tile carried "7" while the self-test ran.
    EXPECT_EQ(object.value(QStringLiteral("accessibilityTrusted")), QJsonValue(true));
    // toInt() gives 0 for a missing or non-numeric value, so this also rejects a report without a
    // count.
    EXPECT_GE(object.value(QStringLiteral("count")).toInt(), 1);
    EXPECT_EQ(object.value(QStringLiteral("selfTestBadge")), QJsonValue(QStringLiteral("7")));
    EXPECT_EQ(object.value(QStringLiteral("suspended")), QJsonValue(false));
}
