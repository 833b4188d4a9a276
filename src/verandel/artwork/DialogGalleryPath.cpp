#include "verandel/artwork/DialogGalleryPath.h"

#include "common/qt/folders.h"
#include "verandel/SettingsFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString default_projects_path()
{
    return get_pictures_path() + "/Verandel";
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
    return !QFile::exists(mSettingsPath);
}

QString DialogGalleryPath::galleryPath() const
{
    return mGalleryPath;
}

void DialogGalleryPath::loadPath()
{
    SettingsFile settings(mSettingsPath.toStdString());
    settings.load();
    const std::string stored = settings.document().getValue("gallery_path", std::string());
    mGalleryPath = stored.empty() ? default_projects_path() : QString::fromStdString(stored);
    mForm->lineeditPath->setText(mGalleryPath);
    updateOkButton();
}

void DialogGalleryPath::updateOkButton()
{
    const QString text = mForm->lineeditPath->text();
    const QFileInfo info(text);
    const bool usable = !text.isEmpty() && QDir::isAbsolutePath(text) && !(info.exists() && !info.isDir());
    mForm->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(usable);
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
    mGalleryPath = mForm->lineeditPath->text();
    SettingsFile settings(mSettingsPath.toStdString());
    settings.load();
    settings.document().setValue("gallery_path", mGalleryPath.toStdString());
    settings.save();
    accept();
}

void DialogGalleryPath::on_buttonBox_rejected()
{
    reject();
}
