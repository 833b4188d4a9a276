// The projects-folder dialog, offscreen: what it shows, what Ok and Cancel store.
#include "scoped_user_home.h"
#include "support/pipe_watchdog.h"

#include "common/qt/folders.h"
#include "verandel/SettingsFile.h"
#include "verandel/artwork/DialogGalleryPath.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

// Each test gets a fresh ScopedUserHome, so the settings file and the default folder both lie
// under a temporary home that the test checks in FirstStartShowsTheDefaultAndOkStoresIt.
class DialogGalleryPathTest : public ::testing::Test
{
protected:
    // The helpers find widgets by the object names that FormAsTheProgramShowsIt checks; a renamed
    // widget makes them return null.
    static QLineEdit* lineEdit(DialogGalleryPath& dialog)
    {
        return dialog.findChild<QLineEdit*>("lineeditPath");
    }
    static QPushButton* okButton(DialogGalleryPath& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    }
    static QPushButton* cancelButton(DialogGalleryPath& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel);
    }

    // Runs the dialog modally, as the program does, and lets act press its buttons.
    static int runModal(DialogGalleryPath& dialog, std::function<void()> act)
    {
        // A zero-delay single shot runs act only once exec() has entered its event loop; clicking
        // before exec would leave exec waiting with nobody to press a button. With the dialog as
        // context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, act);
        return dialog.exec();
    }

    // Loads the settings from disk, so the checks see what Ok wrote, not the dialog's copy in
    // memory.
    static SettingsFile storedSettings()
    {
        SettingsFile settings;
        settings.load();
        return settings;
    }

    // Members are initialised in declaration order, so the temporary home exists before
    // get_pictures_path is evaluated for mDefaultFolder.
    ScopedUserHome mHome;
    QString mDefaultFolder = get_pictures_path() + "/Verandel";
};

TEST_F(DialogGalleryPathTest, FormAsTheProgramShowsIt)
{
    DialogGalleryPath dialog;
    EXPECT_EQ(dialog.objectName(), "DialogGalleryPath");
    EXPECT_EQ(dialog.windowTitle(), "Verandel Projects Path");
    EXPECT_EQ(dialog.size(), QSize(400, 108));
    for (const char* name :
         {"verticalLayout", "label", "horizontalLayout", "lineeditPath", "buttonBrowse", "buttonBox"}) {
        EXPECT_NE(dialog.findChild<QObject*>(name), nullptr) << name;
    }
}

TEST_F(DialogGalleryPathTest, FirstStartShowsTheDefaultAndOkStoresIt)
{
    DialogGalleryPath dialog;
    // With no settings file the dialog reports it missing and shows the default; Ok writes the
    // file, after which it no longer counts as missing.
    ASSERT_TRUE(dialog.isSettingsFileMissing());
    EXPECT_TRUE(mDefaultFolder.startsWith(mHome.path())) << mDefaultFolder.toStdString();
    EXPECT_EQ(lineEdit(dialog)->text(), mDefaultFolder);
    EXPECT_EQ(dialog.galleryPath(), mDefaultFolder);

    EXPECT_EQ(runModal(dialog, [&] { okButton(dialog)->click(); }), QDialog::Accepted);
    EXPECT_FALSE(dialog.isSettingsFileMissing());
    EXPECT_EQ(storedSettings().document().getValue("gallery_path", ""), mDefaultFolder.toStdString());
}

// A named pipe in the settings file's place asks as a missing file does, and stays a pipe.
TEST_F(DialogGalleryPathTest, APipeInTheSettingsFilesPlaceAsksAndStays)
{
    const std::string path = SettingsFile::defaultPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // On a FIFO, an open for reading waits until a writer appears, so the watchdog below reports
    // whether reading the settings waited on the pipe.
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    PipeWatchdog watchdog(path);
    DialogGalleryPath dialog;
    EXPECT_TRUE(dialog.isSettingsFileMissing());
    EXPECT_EQ(lineEdit(dialog)->text(), mDefaultFolder);
    EXPECT_EQ(runModal(dialog, [&] { okButton(dialog)->click(); }), QDialog::Accepted);
    ASSERT_FALSE(watchdog.finish()) << "reading the settings waited for a writer to the pipe";
    EXPECT_EQ(dialog.galleryPath(), mDefaultFolder) << "the chosen folder serves this run";
    EXPECT_TRUE(dialog.isSettingsFileMissing()) << "the next start asks again";
    // symlink_status looks at the path itself, so this checks that the pipe was not replaced by a
    // regular file or a link.
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::fifo);
}

TEST_F(DialogGalleryPathTest, OkKeepsTheWindowKeys)
{
    {
        SettingsFile settings;
        settings.document().setValue("window:width", 1111);
        settings.document().setValue("window:x", 22);
        settings.document().setValue("gallery_path", "/old/place");
        // Saved in its own scope, so the SettingsFile is gone before the dialog reads the file.
        ASSERT_TRUE(settings.save());
    }
    DialogGalleryPath dialog;
    EXPECT_FALSE(dialog.isSettingsFileMissing());
    EXPECT_EQ(lineEdit(dialog)->text(), "/old/place") << "the stored folder, not the default";

    // A name with spaces and non-ASCII letters must be stored and read back unchanged.
    const QString chosen = mHome.path() + "/My Art ünd Co";
    runModal(dialog, [&] {
        lineEdit(dialog)->setText(chosen);
        okButton(dialog)->click();
    });
    EXPECT_EQ(dialog.galleryPath(), chosen);
    const SettingsFile stored = storedSettings();
    EXPECT_EQ(stored.document().getValue("gallery_path", ""), chosen.toStdString());
    // Ok rewrites only gallery_path; the window keys written before survive in the same file.
    EXPECT_EQ(stored.document().getValue("window:width", 0), 1111);
    EXPECT_EQ(stored.document().getValue("window:x", 0), 22);
}

TEST_F(DialogGalleryPathTest, CancelWritesNothing)
{
    DialogGalleryPath dialog;
    runModal(dialog, [&] {
        lineEdit(dialog)->setText(mHome.path() + "/elsewhere");
        cancelButton(dialog)->click();
    });
    // Cancel leaves no settings file behind, and galleryPath keeps the loaded default rather than
    // the edited text.
    EXPECT_TRUE(dialog.isSettingsFileMissing());
    EXPECT_EQ(dialog.galleryPath(), mDefaultFolder) << "the loaded folder serves this run";
}

TEST_F(DialogGalleryPathTest, EmptyStoredFolderReadsAsTheDefault)
{
    {
        SettingsFile settings;
        // An empty stored value reads as the default folder, not as an empty path.
        settings.document().setValue("gallery_path", "");
        ASSERT_TRUE(settings.save());
    }
    DialogGalleryPath dialog;
    EXPECT_EQ(dialog.galleryPath(), mDefaultFolder);
}

// A hand-edited folder is used exactly as written, or the settings count as missing: the dialog
// asks, showing the default, and Ok keeps the edited file whole beside the new one, which keeps
// the window keys. Nothing is created before the choice.
TEST_F(DialogGalleryPathTest, StoredFolderIsUsedAsWrittenOrAskedFor)
{
    const QString path = QString::fromStdString(SettingsFile::defaultPath());
    const QByteArray home = mHome.path().toUtf8();
    QTemporaryFile file(mHome.path() + "/a-file-XXXXXX");
    ASSERT_TRUE(file.open());
    struct Case
    {
        QByteArray element;
        QString used; // empty: asked for
    };
    // The first five cases are used: plain text exactly as written, including doubled spaces and
    // "%"; percent decoding of "%09" to a tab; CDATA carrying "<" and ">"; and an empty or absent
    // element as the default. The rest make the settings count as missing: a relative path, a
    // leading newline, a Qt resource path, a percent-encoded NUL or another refused escape, an
    // existing regular file, and any comment or child element inside the text.
    const Case cases[] = {
        {"<gallery_path>" + home + "/My  Art 100%</gallery_path>", mHome.path() + "/My  Art 100%"},
        {"<gallery_path encoding=\"percent\">" + home + "/a%09b</gallery_path>", mHome.path() + "/a\tb"},
        {"<gallery_path><![CDATA[" + home + "/<Art>]]></gallery_path>", mHome.path() + "/<Art>"},
        // Older versions stored an empty text for the default.
        {"<gallery_path></gallery_path>", mDefaultFolder},
        {"", mDefaultFolder},

        {"<gallery_path>rel/dir</gallery_path>", ""},
        {"<gallery_path>\n" + home + "/Art</gallery_path>", ""},
        {"<gallery_path>:/images</gallery_path>", ""},
        {"<gallery_path encoding=\"percent\">" + home + "/A%00rt</gallery_path>", ""},
        {"<gallery_path encoding=\"percent\">" + home + "/caf%E9</gallery_path>", ""},
        {"<gallery_path>" + file.fileName().toUtf8() + "</gallery_path>", ""},
        {"<gallery_path><!-- mine -->" + home + "/Art</gallery_path>", ""},
        {"<gallery_path>" + home + "<!-- mine -->/Art</gallery_path>", ""},
        {"<gallery_path>" + home + "/Art<!-- mine --></gallery_path>", ""},
        {"<gallery_path>" + home + "/<b/>Art</gallery_path>", ""},
    };
    // Lists every file and folder under the temporary home recursively, hidden ones too, and sorts
    // them, so two lists compare equal only if nothing was created, moved or removed.
    const auto entries = [&] {
        QStringList names;
        for (QDirIterator it(mHome.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            names.append(it.next());
        }
        names.sort();
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        // Removes the copy left by the previous case, so the check after Ok sees only this case's
        // file.
        QFile::remove(path + ".broken");
        // Each file also holds a window width, to show that Ok carries it into the new file.
        const QByteArray written = "<window><width>1111</width></window>\n" + c.element + "\n";
        {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile settings(path);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            settings.write(written);
        }
        const QStringList before = entries();
        DialogGalleryPath dialog;
        // Constructing the dialog alone must neither create the folder nor move the settings file
        // aside.
        EXPECT_EQ(entries(), before);
        if (!c.used.isEmpty()) {
            EXPECT_FALSE(dialog.isSettingsFileMissing());
            EXPECT_EQ(dialog.galleryPath(), c.used);
            continue;
        }
        EXPECT_TRUE(dialog.isSettingsFileMissing());
        EXPECT_EQ(dialog.galleryPath(), mDefaultFolder);
        EXPECT_EQ(lineEdit(dialog)->text(), mDefaultFolder);

        const QString chosen = mHome.path() + "/Chosen";
        EXPECT_EQ(runModal(dialog,
                           [&] {
                               lineEdit(dialog)->setText(chosen);
                               okButton(dialog)->click();
                           }),
                  QDialog::Accepted);
        EXPECT_FALSE(dialog.isSettingsFileMissing());
        // Only after Ok is the hand-edited file kept byte for byte at path + ".broken", while the
        // new settings file holds the chosen folder and the old window width.
        QFile aside(path + ".broken");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), written);
        const SettingsFile stored = storedSettings();
        EXPECT_EQ(stored.document().getValue("gallery_path", ""), chosen.toStdString());
        EXPECT_EQ(stored.document().getValue("window:width", 0), 1111);
        // A new dialog, standing for the next start, now reads the file as present.
        EXPECT_FALSE(DialogGalleryPath().isSettingsFileMissing());
    }
}

// A valid file is saved first so its directories exist, then overwritten with truncated XML; the
// dialog treats it as missing, shows the default and keeps the unparsable bytes at path +
// ".broken".
TEST_F(DialogGalleryPathTest, BrokenSettingsFileCountsAsMissingAndIsKeptAside)
{
    const QString path = QString::fromStdString(SettingsFile::defaultPath());
    {
        SettingsFile settings;
        settings.document().setValue("gallery_path", "/kept");
        ASSERT_TRUE(settings.save());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<gallery_path>/kept</gal");
    }
    DialogGalleryPath dialog;
    EXPECT_TRUE(dialog.isSettingsFileMissing());
    EXPECT_EQ(dialog.galleryPath(), mDefaultFolder);
    QFile aside(path + ".broken");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("<gallery_path>/kept</gal"));
}

TEST_F(DialogGalleryPathTest, OkOnlyForAnAbsoluteFolderPath)
{
    QTemporaryFile file(mHome.path() + "/a-file-XXXXXX");
    ASSERT_TRUE(file.open());
    struct Case
    {
        QString text;
        bool ok;
    };
    // Ok is enabled only for an absolute path that is not an existing non-folder: the home and a
    // path that does not exist yet pass, while an empty path, relative paths, a regular file and a
    // resource path do not.
    const Case cases[] = {
        {mHome.path(), true},
        {mHome.path() + "/not/yet/there", true},
        {"", false},
        {"relative/folder", false},
        {"Verandel", false},
        {file.fileName(), false},
        // Qt's resources, not a folder.
        {":/images", false},
    };
    DialogGalleryPath dialog;
    // One dialog serves all cases; the button's state follows each setText with no other event.
    for (const Case& c : cases) {
        lineEdit(dialog)->setText(c.text);
        EXPECT_EQ(okButton(dialog)->isEnabled(), c.ok) << '"' << c.text.toStdString() << '"';
    }
}

TEST_F(DialogGalleryPathTest, CancelledFolderChooserKeepsTheText)
{
    DialogGalleryPath dialog;
    const QString before = lineEdit(dialog)->text();
    // The chooser is Qt's own modal dialog; close it unanswered as soon as it shows.
    QTimer closer;
    // The Browse click opens a modal chooser with its own event loop and returns only once it
    // closes, so this repeating timer is what rejects it; stop comes after the click returns.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            chooser->reject();
        }
    });
    closer.start(10);
    dialog.findChild<QPushButton*>("buttonBrowse")->click();
    closer.stop();
    EXPECT_EQ(lineEdit(dialog)->text(), before);
    // Cancelling the chooser changes neither the text nor the Ok button's state.
    EXPECT_TRUE(okButton(dialog)->isEnabled());
}

// Ok keeps folders with every kind of name for the next start; a folder whose name the
// program cannot keep is refused with a message, and nothing is stored.
TEST_F(DialogGalleryPathTest, OkStoresEveryNameTheProgramCanKeepAndRefusesTheOthers)
{
    // Every C0 control character except NUL, in one name.
    QString controls;
    for (char16_t c = 0x01; c <= 0x1F; ++c) {
        controls += QChar(c);
    }
    // Kept names: the control characters, the Unicode noncharacters U+FFFE, U+FFFF and U+FDD0, and
    // a non-ASCII name carrying "]]>" and "%", which must not end a CDATA section or read as
    // percent escapes.
    const QString kept[] = {
        mHome.path() + "/a" + controls + "b",
        mHome.path() + "/" + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFDD0),
        mHome.path() + QString::fromUtf8("/\xE7\xB5\xB5\xE7\x94\xBB \xF0\x9F\x8E\xA8 a]]>b 100%"),
    };
    for (const QString& chosen : kept) {
        // Removing the settings file makes each case a first start.
        QFile::remove(QString::fromStdString(SettingsFile::defaultPath()));
        DialogGalleryPath dialog;
        EXPECT_EQ(runModal(dialog,
                           [&] {
                               lineEdit(dialog)->setText(chosen);
                               okButton(dialog)->click();
                           }),
                  QDialog::Accepted);
        // A second dialog stands for the next start and must read back exactly the chosen string.
        DialogGalleryPath nextStart;
        EXPECT_FALSE(nextStart.isSettingsFileMissing());
        EXPECT_EQ(nextStart.galleryPath(), chosen) << chosen.toStdString();
    }

    // The chooser shows a name that is not UTF-8 decoded, and so another name.
    const std::string notUtf8 = mHome.path().toStdString() + "/caf\xE9";
    ASSERT_TRUE(std::filesystem::create_directory(notUtf8));
    // Refused names: a folder created from bytes that are not valid UTF-8, a path below it, and a
    // lone surrogate U+D800, which has no UTF-8 form.
    const QString refused[] = {
        QFile::decodeName(notUtf8.c_str()),
        QFile::decodeName((notUtf8 + "/inside").c_str()),
        mHome.path() + "/a" + QChar(0xD800) + "b",
    };
    for (const QString& chosen : refused) {
        QFile::remove(QString::fromStdString(SettingsFile::defaultPath()));
        DialogGalleryPath dialog;
        QString message;
        QTimer closer;
        // The refusal is a modal message box shown inside the Ok click; the timer records its text
        // and accepts it so the click can return.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        closer.start(10);
        EXPECT_EQ(runModal(dialog,
                           [&] {
                               lineEdit(dialog)->setText(chosen);
                               okButton(dialog)->click();
                               // After the refusal the dialog is still open, so Cancel is what
                               // ends exec, with Rejected.
                               EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another choice";
                               cancelButton(dialog)->click();
                           }),
                  QDialog::Rejected);
        EXPECT_TRUE(message.contains("cannot keep")) << chosen.toStdString() << ": " << message.toStdString();
        // Nothing was stored, and the dialog still holds the default folder.
        EXPECT_TRUE(dialog.isSettingsFileMissing()) << chosen.toStdString();
        EXPECT_EQ(dialog.galleryPath(), mDefaultFolder);
    }
}

} // namespace
