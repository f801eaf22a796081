// The program's folder: the program file's own folder in the build tree, the user's folder
// "Tarvane" once installed, created at the first start with the sample recording.

#include "commands/context.h"
#include "commands/userfolder.h"
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

// An installed tree: PREFIX/bin and PREFIX/share/tarvane/samples with a log and its laps file.
struct InstalledTree {
    QTemporaryDir root;
    QString bin, samples, documents;
    InstalledTree() {
        QDir dir(root.path());
        dir.mkpath(QStringLiteral("usr/bin"));
        dir.mkpath(QStringLiteral("usr/share/tarvane/samples"));
        dir.mkpath(QStringLiteral("home/Documents"));
        bin = dir.filePath(QStringLiteral("usr/bin"));
        samples = dir.filePath(QStringLiteral("usr/share/tarvane/samples"));
        documents = dir.filePath(QStringLiteral("home/Documents"));
        writeSample(QStringLiteral("exemple.log.txt"), "?;?;?;ligne depart;1.00;2.00;0\r\n");
        writeSample(QStringLiteral("exemple.resultat.txt"), "0;0;0;0;0;0;0;0\r\n");
    }
    void writeSample(const QString& name, const QByteArray& bytes) const {
        QFile file(QDir(samples).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST(UserFolder, TheBuildTreeKeepsTheProgramFolder) {
    // The tests run from the build tree, like the program started from its build folder.
    EXPECT_EQ(installedSamplesFolder(QCoreApplication::applicationDirPath()), std::nullopt);
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    QTemporaryDir other;
    EXPECT_EQ(programFolderFor(other.path(), QStringLiteral("/nulle/part")), other.path());
}

TEST(UserFolder, AnInstalledProgramWorksInTheDocumentsFolder) {
    InstalledTree tree;
    EXPECT_EQ(installedSamplesFolder(tree.bin), QDir::cleanPath(tree.samples));
    EXPECT_EQ(programFolderFor(tree.bin, tree.documents),
              QDir(tree.documents).filePath(QStringLiteral("Tarvane")));
}

TEST(UserFolder, FirstStartCreatesTheFolderWithTheSampleRecording) {
    InstalledTree tree;
    const QString folder = userFolderIn(tree.documents);
    ASSERT_EQ(prepareUserFolder(folder, tree.samples), std::nullopt);
    for (const char* name : {"exemple.log.txt", "exemple.resultat.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::readAll(QDir(folder).filePath(QLatin1String(name))),
                  test::readAll(QDir(tree.samples).filePath(QLatin1String(name))));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(UserFolder, LaterStartsLeaveTheUserFilesAsTheyAre) {
    InstalledTree tree;
    const QString folder = userFolderIn(tree.documents);
    ASSERT_EQ(prepareUserFolder(folder, tree.samples), std::nullopt);
    // The user removes the sample and edits a file of their own.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("exemple.log.txt"))));
    QFile own(QDir(folder).filePath(QStringLiteral("exemple.resultat.txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("modifié");
    own.close();

    ASSERT_EQ(prepareUserFolder(folder, tree.samples), std::nullopt);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("exemple.log.txt"))));
    EXPECT_EQ(test::readAll(own.fileName()), QByteArray("modifié"));
}

TEST(UserFolder, AFolderThatCannotBeCreatedIsReported) {
    InstalledTree tree;
    // A file where the documents folder should be.
    const QString blocked = QDir(tree.root.path()).filePath(QStringLiteral("fichier"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto error = prepareUserFolder(userFolderIn(blocked), tree.samples);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("impossible de créer le dossier"))) << error->toStdString();
}
