#include "verandel/artwork/DialogGalleryPath.h"

#include "common/qt/folders.h"
#include "kit/ofLog.h"
#include "verandel/SettingsFile.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kGalleryPathKey = "gallery_path";

QString default_projects_path()
{
    return get_pictures_path() + "/Verandel";
}

// The program keeps and opens the folder by its name in UTF-8. A text that does not survive
// UTF-8 or holds a NUL names no folder, and an existing entry whose name is not UTF-8 shows
// here decoded into another name: either way the folder would not be the one chosen.
bool can_keep_folder_name(const QString& path)
{
    namespace fs = std::filesystem;
    if (path.contains(QChar(0)) || QString::fromUtf8(path.toUtf8()) != path) {
        return false;
    }
    fs::path existing = "/";
    for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
        const fs::path next = existing / name.toStdString();
        std::error_code error;
        if (fs::exists(fs::symlink_status(next, error))) {
            existing = next;
            continue;
        }
        for (fs::directory_iterator entry(existing, error); !error && entry != fs::directory_iterator();
             entry.increment(error)) {
            if (QFile::decodeName(entry->path().filename().c_str()) == name) {
                return false;
            }
        }
        break;
    }
    return true;
}

// A text that can become the projects folder: an absolute path that is not a file. An empty
// or relative text would scatter artworks wherever the program happens to run, and Qt takes
// ":/..." for an absolute path into its resources.
bool is_folder_path(const QString& text)
{
    const QFileInfo info(text);
    return text.startsWith('/') && !(info.exists() && !info.isDir());
}

// Whether the folder as stored can be used exactly as written: bytes that are UTF-8 (a
// QString would stand in other characters for the others) naming a folder path.
bool is_usable_stored_folder(const std::string& stored)
{
    const QString folder = QString::fromStdString(stored);
    return folder.toStdString() == stored && is_folder_path(folder) && can_keep_folder_name(folder);
}

} // namespace

DialogGalleryPath::DialogGalleryPath(QWidget* parent) : QDialog(parent), mForm(std::make_unique<Form>())
{
    buildForm();
    QMetaObject::connectSlotsByName(this);
    mSettingsPath = QString::fromStdString(SettingsFile::defaultPath());
    loadPath();
}

DialogGalleryPath::~DialogGalleryPath() = default;

void DialogGalleryPath::buildForm()
{
    if (objectName().isEmpty()) {
        setObjectName("DialogGalleryPath");
    }
    resize(400, 108);
    setWindowTitle(tr("Verandel Projects Path"));

    Form& form = *mForm;
    form.verticalLayout = new QVBoxLayout(this);
    form.verticalLayout->setObjectName("verticalLayout");

    form.label = new QLabel(tr("Please, select a folder for your Verandel projects:"), this);
    form.label->setObjectName("label");
    form.verticalLayout->addWidget(form.label);

    form.horizontalLayout = new QHBoxLayout();
    form.horizontalLayout->setObjectName("horizontalLayout");
    form.lineeditPath = new QLineEdit(this);
    form.lineeditPath->setObjectName("lineeditPath");
    form.horizontalLayout->addWidget(form.lineeditPath);
    form.buttonBrowse = new QPushButton(tr("Browse ..."), this);
    form.buttonBrowse->setObjectName("buttonBrowse");
    form.horizontalLayout->addWidget(form.buttonBrowse);
    form.verticalLayout->addLayout(form.horizontalLayout);

    form.verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    form.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form.buttonBox->setObjectName("buttonBox");
    form.verticalLayout->addWidget(form.buttonBox);

    connect(form.lineeditPath, &QLineEdit::textChanged, this, &DialogGalleryPath::updateOkButton);
}

bool DialogGalleryPath::isSettingsFileMissing() const
{
    return !SettingsFile(mSettingsPath.toStdString()).exists() || mStoredFolderUnusable;
}

QString DialogGalleryPath::galleryPath() const
{
    return mGalleryPath;
}

void DialogGalleryPath::loadPath()
{
    SettingsFile settings(mSettingsPath.toStdString());
    settings.load();
    const ofxXmlSettings& document = settings.document();
    const std::string stored = document.getValue(kGalleryPathKey, std::string());
    // An empty element is what older versions stored for the default folder.
    mStoredFolderUnusable =
        document.hasSplitValue(kGalleryPathKey) || (!stored.empty() && !is_usable_stored_folder(stored));
    if (mStoredFolderUnusable) {
        ofLogWarning() << "the projects folder stored in " << settings.path()
                       << " is not an absolute path that can be used as written; asking for one";
    }
    mGalleryPath =
        stored.empty() || mStoredFolderUnusable ? default_projects_path() : QString::fromStdString(stored);
    mForm->lineeditPath->setText(mGalleryPath);
    updateOkButton();
}

void DialogGalleryPath::updateOkButton()
{
    mForm->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(is_folder_path(mForm->lineeditPath->text()));
}

void DialogGalleryPath::on_buttonBrowse_clicked()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Select Verandel Projects Path"), mForm->lineeditPath->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns an empty text: the folder shown stays.
    if (!chosen.isEmpty()) {
        mForm->lineeditPath->setText(chosen);
    }
}

void DialogGalleryPath::on_buttonBox_accepted()
{
    const QString chosen = mForm->lineeditPath->text();
    if (!can_keep_folder_name(chosen)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Verandel cannot keep a folder under this name, since it is not "
                                "UTF-8 text. Please choose another folder or rename this one."));
        return;
    }
    mGalleryPath = chosen;
    SettingsFile settings(mSettingsPath.toStdString());
    settings.load();
    // The file a hand edit left with a folder that could not be used stays whole beside the
    // new one; the new one keeps its other keys. Where it cannot be moved, it is not replaced.
    if (mStoredFolderUnusable &&
        settings.keepAside("settings file with a projects folder that cannot be used")) {
        mStoredFolderUnusable = false;
    }
    if (!mStoredFolderUnusable) {
        settings.document().setValue(kGalleryPathKey, mGalleryPath.toStdString());
        settings.save();
    }
    accept();
}

void DialogGalleryPath::on_buttonBox_rejected()
{
    reject();
}
