// The file layer against what a normal user, another program or an attacker
// may leave in the program's folders: write-protected files, planted links,
// long names, stale temporary files, huge files, pipes and devices, names that
// are not UTF-8.
#include "games/uniGameFiles.h"
#include "language/uniLanguage.h"
#include "model/uniIO.h"
#include "tickets/uniTicketFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace rav;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString ErrorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const RunError& e) {
        return e.Text();
    }
    return QStringLiteral("<no error>");
}

mode_t ModeOf(const QString& path)
{
    struct stat st{};
    return ::stat(PathBytes(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every name in a folder, hidden ones included, as raw bytes.
QList<QByteArray> RawNames(const QString& folder)
{
    QList<QByteArray> names;
    for (const QString& n : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot, QDir::Name)) {
        names.append(QFile::encodeName(n));
    }
    return names;
}

void SetAge(const QString& path, int seconds)
{
    const timeval t[2] = { { time(nullptr) - seconds, 0 }, { time(nullptr) - seconds, 0 } };
    ASSERT_EQ(::lutimes(PathBytes(path).constData(), t), 0);
}

// While it lives, this process works as an ordinary user (uid 65534) when it
// runs as root, whom file modes do not stop.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() == 0) {
            switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        }
    }
    ~AsOrdinaryUser()
    {
        if (switched_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    bool Ok() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Open to the ordinary user the tests switch to.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
        folder_ = dir_.path() + QLatin1Char('/');
    }
    QTemporaryDir dir_;
    QString folder_;
};

} // namespace

TEST_F(FilesTest, WriteProtectedFileIsRefusedWholeAndKeepsItsMode)
{
    const QString path = folder_ + QStringLiteral("week.txt");
    Put(path, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    {
        AsOrdinaryUser user;
        if (!user.Ok()) {
            GTEST_SKIP() << "cannot work as an ordinary user here: the refusal is not checked";
        }
        // The folder is open to this user: only the file's own mode refuses.
        WriteTextLinesAtomic(folder_ + QStringLiteral("other.txt"), { "mine" });
        EXPECT_EQ(ErrorOf([&] { WriteTextLinesAtomic(path, { "new" }); }),
            QStringLiteral("File access denied"));
    }
    EXPECT_EQ(Bytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(ModeOf(path), mode_t(0444));
    EXPECT_EQ(RawNames(folder_), (QList<QByteArray>{ "other.txt", "week.txt" }));
}

TEST_F(FilesTest, ReplacementKeepsPermissionBitsAndTheTemporaryFileIsPrivateAndShort)
{
    const QString path = folder_ + QStringLiteral("game.def");
    Put(path, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        AtomicWriter w(path);
        w.Write(QByteArray("new\r\n"));
        // Before the commit: one temporary file beside the old one, a regular
        // file with a short name that does not follow the target's.
        const QList<QByteArray> names = RawNames(folder_);
        ASSERT_EQ(names.size(), 2);
        const QByteArray temp = names[0] == "game.def" ? names[1] : names[0];
        EXPECT_TRUE(IsTemporaryFileName(temp)) << temp.constData();
        EXPECT_FALSE(temp.contains("game"));
        EXPECT_LE(temp.size(), 21);
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(folder_ + QString::fromLatin1(temp)).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        w.Commit();
    }
    EXPECT_EQ(Bytes(path), QByteArray("new\r\n"));
    EXPECT_EQ(ModeOf(path), mode_t(0640));
    EXPECT_EQ(RawNames(folder_), QList<QByteArray>{ "game.def" });

    // The scheme's names and the earlier scheme's; other names are not taken.
    EXPECT_TRUE(IsTemporaryFileName(".ravolin-0a9zq1xy.tmp"));
    EXPECT_TRUE(IsTemporaryFileName(".week.txt.4711-3.tmp"));
    EXPECT_FALSE(IsTemporaryFileName(".ravolin-0A9ZQ1XY.tmp"));
    EXPECT_FALSE(IsTemporaryFileName(".notes.2024-01.tmp"));
    EXPECT_FALSE(IsTemporaryFileName("week.txt"));
}

TEST_F(FilesTest, LongestTicketNameSavesAndFailuresLeaveNothingBehind)
{
    // A name the file system takes whole: 251 bytes and ".txt".
    const QString name = QString(251, QLatin1Char('n'));
    ASSERT_TRUE(IsValidTicketName(name));
    const QString path = folder_ + name + QStringLiteral(".txt");
    WriteTextLinesAtomic(path, { "a" });
    EXPECT_EQ(Bytes(path), QByteArray("a\r\n"));
    // Two-byte letters: 125 of them and ".txt" make 254 bytes.
    const QString wide = QString(125, QChar(0x00E9)) + QStringLiteral(".txt");
    WriteTextLinesAtomic(folder_ + wide, { "b" });
    EXPECT_EQ(Bytes(folder_ + wide), QByteArray("b\r\n"));

    // A name too long, and a target that is a folder: refused, nothing left.
    EXPECT_EQ(ErrorOf([&] { WriteTextLinesAtomic(folder_ + QString(256, QLatin1Char('x')), {}); }),
        QStringLiteral("Invalid filename"));
    ASSERT_TRUE(QDir().mkdir(folder_ + QStringLiteral("taken.txt")));
    EXPECT_EQ(ErrorOf([&] { WriteTextLinesAtomic(folder_ + QStringLiteral("taken.txt"), {}); }),
        QStringLiteral("File access denied"));
    EXPECT_EQ(RawNames(folder_).size(), 3);
}

TEST_F(FilesTest, StaleTemporaryFilesGoWhenTheirFolderIsListed)
{
    for (const char* name : { ".ravolin-abcdefgh.tmp", ".week.txt.123-4.tmp", ".ravolin-fresh123.tmp",
             ".notes.tmp", "keep.def" }) {
        Put(folder_ + QString::fromLatin1(name), "x");
    }
    for (const char* name : { ".ravolin-abcdefgh.tmp", ".week.txt.123-4.tmp", ".notes.tmp" }) {
        SetAge(folder_ + QString::fromLatin1(name), 2 * kStaleTemporarySeconds);
    }
    SetAge(folder_ + QStringLiteral(".ravolin-fresh123.tmp"), kStaleTemporarySeconds - 60);
    EXPECT_EQ(ListFolder(folder_, QStringLiteral(".def")), QStringList{ QStringLiteral("keep.def") });
    // A write still under way (less than a day old) and the user's own file stay.
    EXPECT_EQ(RawNames(folder_),
        (QList<QByteArray>{ ".notes.tmp", ".ravolin-fresh123.tmp", "keep.def" }));
}

TEST_F(FilesTest, WholeFileReadsStopAtTheirCap)
{
    // 100 MB files (sparse: quick to make) read only as far as their cap.
    const auto huge = [&](const QString& name, const QByteArray& head) {
        Put(folder_ + name, head);
        ASSERT_EQ(::truncate(QFile::encodeName(folder_ + name).constData(), 100'000'000), 0);
    };
    ASSERT_TRUE(QDir().mkdir(folder_ + QStringLiteral("data")));
    huge(QStringLiteral("data/big.def"), "[DO NOT CHANGE THIS FILE]\r\nBig\r\n12\r\n10\r\n");
    huge(QStringLiteral("ravolin.ini"), "[DO NOT CHANGE THIS FILE]\r\n[LAST OPENED]\r\nBig\r\n"
                                        "[LANGUAGE]\r\nEnglish\r\n");
    EXPECT_EQ(ReadWholeFile(folder_ + QStringLiteral("ravolin.ini"), kGameFileCap).size(),
        kGameFileCap);
    AppState st;
    st.ProgramFolder = folder_;
    LoadGameTable(st);
    ASSERT_EQ(st.GameCount, 1);
    EXPECT_EQ(st.Games[1].Name, QStringLiteral("Big"));
    ReadSettings(st);
    EXPECT_EQ(st.LanguageName, QStringLiteral("English"));

    // A language file of endless entries: at most 1000, from at most 4 MiB.
    QByteArray lang;
    for (int i = 0; i < 400'000; ++i) {
        lang += "*Exit\r\nQuit\r\n";
    }
    ASSERT_TRUE(QDir().mkdir(folder_ + QStringLiteral("languages")));
    Put(folder_ + QStringLiteral("languages/Long.lng"), lang);
    EXPECT_EQ(ReadLanguageFile(st, QStringLiteral("Long")).size(), MaxLangEntries);
    EXPECT_EQ(SplitTextLines(lang, 3), (QList<QByteArray>{ "*Exit", "Quit", "*Exit" }));
    EXPECT_EQ(ReadWholeFile(folder_ + QStringLiteral("languages/Long.lng"), kLanguageFileCap)
                  .size(),
        kLanguageFileCap);
}

TEST_F(FilesTest, PipesDevicesAndLinksToThemAreNeitherListedNorRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder_ + QStringLiteral("pipe.txt")).constData(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(folder_ + QStringLiteral("zero.txt")).constData()), 0);
    Put(folder_ + QStringLiteral("real.txt"), "r");
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(folder_ + QStringLiteral("link.txt")).constData()), 0);
    EXPECT_EQ(ListFolder(folder_, QStringLiteral(".txt")), (QStringList{ QStringLiteral("link.txt"), QStringLiteral("real.txt") }));
    // Read by name all the same, they are refused at once instead of blocking.
    for (const char* name : { "pipe.txt", "zero.txt" }) {
        EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder_ + QString::fromLatin1(name)); }),
            QStringLiteral("File access denied"))
            << name;
    }
    EXPECT_EQ(ReadWholeFile(folder_ + QStringLiteral("link.txt")), QByteArray("r"));
}

TEST_F(FilesTest, NamesThatAreNotUtf8AreListedOpenedAndDeleted)
{
    const QByteArray raw = QFile::encodeName(folder_) + "caf\xe9.txt";
    {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x\r\n", 3), 3);
        ::close(fd);
    }
    const QStringList names = ListFolder(folder_, QStringLiteral(".txt"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(PathBytes(names[0]), QByteArray("caf\xe9.txt"));
    EXPECT_EQ(DisplayName(names[0]), QStringLiteral("caf\uFFFD.txt"));
    EXPECT_EQ(ReadTextLines(folder_ + names[0]), QList<QByteArray>{ "x" });
    WriteTextLinesAtomic(folder_ + names[0], { "y" });
    EXPECT_EQ(ReadTextLines(folder_ + names[0]), QList<QByteArray>{ "y" });
    EXPECT_TRUE(RemoveFile(folder_ + names[0]));
    EXPECT_TRUE(RawNames(folder_).isEmpty());
    // Valid UTF-8 and a byte kept as it is go both ways unchanged.
    for (const QByteArray& b : { QByteArray("Espa\xc3\xb1ol"), QByteArray("\xed\xa0\x80\xff"),
             QByteArray("\xf0\x9f\x98\x80x\xc3") }) {
        EXPECT_EQ(PathBytes(PathFromBytes(b)), b);
    }
    EXPECT_EQ(PathFromBytes("Espa\xc3\xb1ol"), QStringLiteral("Español"));
}
