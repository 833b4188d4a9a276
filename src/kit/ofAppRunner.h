#pragma once
// The window and the frame loop.
//
// ofRunApp calls setup() once, then every frame update(), draw() (into the
// window, cleared to the background colour), swaps the buffers and delivers
// the input that arrived, as calls on the application, and sleeps to keep the
// frame rate. While the application needs no frame (ofBaseApp::needsFrame) and
// no input, resize or expose arrives, the loop draws nothing: it waits for
// them, calling idle(). While the window is iconified or unmapped it draws
// nothing either, but input and idle() go on; the first frame once it shows
// again steps by one frame's time, as after any wait. ofExit, Esc (unless
// switched off), an end signal (when switched on) or closing the window, when
// the application agrees (ofBaseApp::windowCloseRequested), end the loop
// after the current frame; exit() runs once and the application is destroyed
// while the OpenGL context still exists.
#include "kit/ofAppBaseWindow.h"
#include "kit/ofBaseApp.h"
#include "kit/ofWindowSettings.h"

#include <cstdint>
#include <memory>
#include <optional>

// Opens the window and makes its context current; throws std::exception on failure.
std::shared_ptr<ofAppBaseWindow> ofCreateWindow(const ofGLFWWindowSettings& settings);
std::shared_ptr<ofAppBaseWindow> ofGetWindowPtr();

// Takes ownership of the application and runs the loop; returns the status
// given to ofExit (0 when the window was closed).
int ofRunApp(ofBaseApp* app);
int ofRunApp(std::unique_ptr<ofBaseApp> app);
void ofExit(int status = 0);
void ofSetEscapeQuitsApp(bool quits);
// With quits, SIGTERM, SIGHUP and SIGINT end the loop as ofExit(0) does, so exit() runs (also
// while the loop rests or the window is hidden); the same signal once more ends the process at
// once. Without, they end the process at once, as by default.
void ofSetEndSignalsQuitApp(bool quits);

// Frames per second; 0 or less runs unthrottled.
void ofSetFrameRate(int framesPerSecond);
float ofGetTargetFrameRate();
float ofGetFrameRate();
// Frames drawn before this one: 0 during the first frame.
std::uint64_t ofGetFrameNum();
// Seconds between the starts of the last two frames; in the first frame, and
// the first after a rest or a hidden spell, the target frame time.
double ofGetLastFrameTime();

int ofGetWidth();
int ofGetHeight();
int ofGetWindowWidth();
int ofGetWindowHeight();
int ofGetWindowPositionX();
int ofGetWindowPositionY();
int ofGetScreenWidth();
int ofGetScreenHeight();
ofWindowMode ofGetWindowMode();
// False without a window.
bool ofIsWindowIconified();
void ofSetFullscreen(bool fullscreen);
void ofToggleFullscreen();
void ofSetWindowTitle(const std::string& title);
// RGBA pixels; anything else is ignored.
void ofSetWindowIcon(const ofPixels& pixels);

namespace detail {
bool escapeQuitsApp();
// While the window hands input to the application: seconds on ofGetElapsedTimef's clock after
// which that input reached the program (ofAppGLFWWindow::inputQueuedAfter). Empty otherwise.
std::optional<double> inputQueuedAfter();
// One frame as the loop runs it, for programs that drive an application themselves (tests,
// benchmarks): the last frame time becomes frameTime, then update(), draw() into the window and
// the buffer swap, and the frame number advances. No input is read and nothing waits.
void runOneFrame(ofBaseApp& app, double frameTime);
// For the same programs: whether the loop would end now (ofExit, or an end signal caught). The
// ofExit is forgotten by the call.
bool takeExitRequest();
// Whether the loop ends once the present frame or wait is over: the window then hands no more
// queued input to the application, so a burst of it cannot hold off the exit.
bool exitPending();
} // namespace detail
