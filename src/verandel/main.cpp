#include "common/qt/application_info.h"
#include "common/qt/debug_log.h"
#include "common/qt/folders.h"
#include "common/qt/image_loading.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"
#include "kit/ofGLHeaders.h"
#include "kit/ofLog.h"
#include "verandel/ProgramStart.h"
#include "verandel/SettingsFile.h"
#include "verandel/UIMetrics.h"
#include "verandel/WindowGeometry.h"
#include "verandel/artwork/DialogGalleryPath.h"
#include "verandel/ofApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

#include <clocale>
#include <exception>
#include <memory>

namespace {

constexpr const char* OPENGL_FAILURE =
    "Verandel wasn't able to initialize OpenGL. Please, try to update your graphics card driver. Minimum "
    "required OpenGL version is 3.0.";

ofGLFWWindowSettings window_settings(const WindowGeometry& geometry)
{
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = geometry.width;
    settings.height = geometry.height;
    settings.windowMode = geometry.windowMode == OF_FULLSCREEN ? OF_FULLSCREEN : OF_WINDOW;
    settings.numSamples = 4;
    settings.doubleBuffering = true;
    settings.redBits = settings.greenBits = settings.blueBits = settings.alphaBits = 8;
    settings.depthBits = 24;
    settings.stencilBits = 0;
    settings.stereo = false;
    settings.visible = true;
    settings.iconified = false;
    settings.decorated = true;
    settings.resizable = true;
    settings.monitor = 0;
    settings.title = "Verandel";
    return settings;
}

std::shared_ptr<ofAppBaseWindow> create_window(const ofGLFWWindowSettings& settings)
{
    std::shared_ptr<ofAppBaseWindow> window;
    try {
        window = ofCreateWindow(settings);
    } catch (const std::exception& e) {
        ofLogError() << "cannot create the window: " << e.what();
        exit_with_alert(OPENGL_FAILURE);
    }
    if (glGetError() != GL_NO_ERROR) {
        exit_with_alert(OPENGL_FAILURE);
    }
    // The program's own emblem in the task bar and the window switcher.
    ofImage icon;
    load_image(application_info().GetLogoPath().toStdString(), icon);
    window->setWindowIcon(icon.getPixels());
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    // First, so every debug line counts its time from the start of the program.
    Dbg::Instance();

    // The per-user folders depend on these names.
    QCoreApplication::setOrganizationName("Brimwell");
    QCoreApplication::setOrganizationDomain("brimwell.example");
    QCoreApplication::setApplicationName(application_info().GetDisplayName());
    QCoreApplication::setApplicationVersion(application_info().GetVersionString());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const QApplication application(argc, argv);
    // Qt adopts the user's number format; files always take a decimal point.
    std::setlocale(LC_NUMERIC, "C");

    DialogGalleryPath dialog;
    if (dialog.isSettingsFileMissing() || reset_path_requested(argc, argv)) {
        dialog.exec();
    }

    SettingsFile settings;
    settings.load();
    const WindowGeometry geometry = WindowGeometry::read(settings.document()).fittedTo(desktop_screens());
    const std::shared_ptr<ofAppBaseWindow> window = create_window(window_settings(geometry));
    if (geometry.hasPosition) {
        window->setWindowPosition(geometry.x, geometry.y);
    } else {
        window->setWindowPosition(static_cast<int>(ofGetScreenWidth() * 0.5 - geometry.width * 0.5),
                                  static_cast<int>(ofGetScreenHeight() * 0.5 - geometry.height * 0.5));
    }

    const std::string dataRoot = (get_application_dir_path() + "/data").toStdString();
    ofLogNotice() << "ofSetDataPathRoot():" << dataRoot;
    ofSetDataPathRoot(dataRoot);
    // Without it the shaders fail to load and the alert blames the graphics driver.
    if (!QFileInfo(QString::fromStdString(dataRoot)).isDir()) {
        ofLogError() << "the data folder " << dataRoot << " is missing";
    }

    UIMetrics::instance().fitToScreen();

    auto app = std::make_unique<ofApp>();
    app->setProjectsPath(dialog.galleryPath().toStdString());
    // A logout, a shutdown or a kill leaves through exit() as a quit does, saving the painting.
    ofSetEndSignalsQuitApp(true);
    ofRunApp(std::move(app));
    return 0;
}
