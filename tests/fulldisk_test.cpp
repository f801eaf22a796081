// A real full disk: a 64 KB tmpfs filled to its last block. Every log tool of the command-line
// tool must then fail with a French message and a non-zero exit, and keep the file it would
// have replaced byte for byte. Mounting needs root (and a system that lets root mount), so the
// test says why it skips elsewhere.

#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace tarvane;

namespace {

class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a 64 KB tmpfs needs root; the failing writes are covered by the "
                            "injected failures of AtomicWrite";
        ASSERT_TRUE(dir_.isValid());
        disk_ = dir_.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkdir(disk_));
        if (::mount("tmpfs", QFile::encodeName(disk_).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "this system does not let root mount a tmpfs: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_)
            ::umount2(QFile::encodeName(disk_).constData(), MNT_DETACH);
    }

    QString onDisk(const QString& name) const { return disk_ + QLatin1Char('/') + name; }

    void put(const QString& name, const QByteArray& bytes) const {
        QFile file(onDisk(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush());
    }

    // Fills the disk to its last block with a file of its own.
    void fill() const {
        const int fd = ::open(QFile::encodeName(onDisk(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        for (std::size_t size : {std::size_t(4096), std::size_t(1)}) {
            while (::write(fd, block.constData(), size) > 0) {
            }
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    // No temporary file left beside the kept ones.
    QStringList entries() const {
        return QDir(disk_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
    QString disk_;
    bool mounted_ = false;
};

} // namespace

TEST_F(FullDisk, EveryLogToolFailsAndKeepsTheFileItWouldReplace) {
    const QByteArray keptLaps = "-1;0;1;0;-1;0;1;0\r\n1;1'00''00;100;0;0;10:00:00:00;10:01:00:00\r\n";
    const QByteArray keptSrt = "1\r\n00:00:00,00 --> 00:00:01,00\r\n91km/h\r\n\r\n";
    const QByteArray keptLog = "kept log\r\n";
    put(QStringLiteral("tianma1.resultat.txt"), keptLaps);
    put(QStringLiteral("Tianma.srt"), keptSrt);
    put(QStringLiteral("joined.log.txt"), keptLog);
    // The log lies elsewhere; a link on the full disk makes the laps file land beside it there.
    ASSERT_TRUE(QFile::link(test::realData(QStringLiteral("tianma1.log.txt")),
                            onDisk(QStringLiteral("tianma1.log.txt"))));
    fill();
    const QStringList before = entries();

    const test::CliRun laps =
        test::runCli({QStringLiteral("laps"), onDisk(QStringLiteral("tianma1.log.txt"))});
    const test::CliRun srt =
        test::runCli({QStringLiteral("srt"), test::realData(QStringLiteral("tianma1.log.txt")),
                      QStringLiteral("--name"), QStringLiteral("Tianma"), QStringLiteral("--dir"), disk_});
    const test::CliRun concat = test::runCli(
        {QStringLiteral("concat"), test::realData(QStringLiteral("tianma1.log.txt")),
         test::realData(QStringLiteral("tianma2.log.txt")), QStringLiteral("-o"),
         onDisk(QStringLiteral("joined.log.txt")), QStringLiteral("--start"), QStringLiteral("first")});
    for (const test::CliRun* run : {&laps, &srt, &concat}) {
        EXPECT_EQ(run->exitCode, 1) << run->err.toStdString();
        EXPECT_TRUE(run->err.contains("le disque est plein")) << run->err.toStdString();
        EXPECT_TRUE(run->out.isEmpty()) << run->out.toStdString();
    }
    EXPECT_EQ(test::readAll(onDisk(QStringLiteral("tianma1.resultat.txt"))), keptLaps);
    EXPECT_EQ(test::readAll(onDisk(QStringLiteral("Tianma.srt"))), keptSrt);
    EXPECT_EQ(test::readAll(onDisk(QStringLiteral("joined.log.txt"))), keptLog);
    EXPECT_EQ(entries(), before);

    // Once there is room, the same commands succeed.
    ASSERT_TRUE(QFile::remove(onDisk(QStringLiteral("filler"))));
    EXPECT_EQ(test::runCli({QStringLiteral("laps"), onDisk(QStringLiteral("tianma1.log.txt"))}).exitCode, 0);
    EXPECT_NE(test::readAll(onDisk(QStringLiteral("tianma1.resultat.txt"))), keptLaps);
}
