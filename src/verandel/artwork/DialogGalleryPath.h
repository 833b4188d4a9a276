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
// the dialog stays); Cancel stores nothing and keeps the folder that was loaded.
class DialogGalleryPath : public QDialog
{
    Q_OBJECT

public:
    explicit DialogGalleryPath(QWidget* parent = nullptr);
    ~DialogGalleryPath() override;

    // Whether the projects folder has never been chosen: no settings file exists. A
    // broken settings file counts as missing; the constructor has renamed it aside.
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
    // Ok only for a text that can become the projects folder: an absolute path that is
    // not a file. An empty or relative text would scatter artworks wherever the program
    // happens to run.
    void updateOkButton();

    std::unique_ptr<Form> mForm;
    QString mSettingsPath;
    QString mGalleryPath;
};
