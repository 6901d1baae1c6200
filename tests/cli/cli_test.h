// What the command-line tests share: running the companion as a user does and
// writing the tickets it reads.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clitest {

struct tRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
};

inline tRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RAVOLIN_CLI), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return { p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError() };
}

inline void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A ticket file's bytes: the product line, the description, then one line per
// row (one character per pair: '1', 'X' or '2'), numbered as the program does.
inline QByteArray TicketBytes(const std::vector<std::string>& rows, const QByteArray& description)
{
    QByteArray t("Ravolin - ravolin.example.org\r\n" + description + "\r\n");
    const int width = static_cast<int>(std::to_string(rows.size()).size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t += QByteArray::number(static_cast<qulonglong>(i + 1)).rightJustified(width, ' ') + ": ";
        for (std::size_t p = 0; p < rows[i].size(); ++p) {
            t += (p ? "-" : "") + QByteArray(1, rows[i][p]);
        }
        t += "\r\n";
    }
    return t;
}

} // namespace clitest
