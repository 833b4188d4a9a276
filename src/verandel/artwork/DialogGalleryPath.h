#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The small start-up dialog that chooses the projects folder, the folder under which
// the program keeps its artworks. Ok stores the folder as "gallery_path" in the
// settings file, unless the program could not keep it under its name (a message says so and
// the dialog stays); Cancel stores nothing and keeps the folder that was loaded. A stored
// folder is used exactly as written, or not at all: one that is not an absolute path the
// program can keep, or that the settings file holds split by comments or elements, loads
// as the default and has the dialog ask.
class DialogGalleryPath : public QDialog
{
    Q_OBJECT

public:
    explicit DialogGalleryPath(QWidget* parent = nullptr);
    ~DialogGalleryPath() override;

    // Whether the projects folder must be asked for: no settings file exists (anything but a
    // regular file counts as none), or the folder it stores cannot be used. A broken settings
    // file counts as missing; the constructor has renamed it aside.
    bool isSettingsFileMissing() const;
    QString galleryPath() const;
    void loadPath();

private slots:
    void on_buttonBrowse_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* label = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QLineEdit* lineeditPath = nullptr;
        QPushButton* buttonBrowse = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    };

    void buildForm();
    void updateOkButton();

    std::unique_ptr<Form> mForm;
    QString mSettingsPath;
    QString mGalleryPath;
    // The settings file stores a folder that cannot be used: Ok keeps that file aside.
    bool mStoredFolderUnusable = false;
};
