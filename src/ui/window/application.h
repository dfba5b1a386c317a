#pragma once

// The program from start to end: settles where FFmpeg is, keeps a session bus from being
// started where the desktop has none, applies the stored appearance before any widget exists,
// shows the window and runs the event loop; at the end waits briefly for job and probe threads
// so none outlives the program's objects.

namespace quarnel::ui {

int run_application(int argc, char* argv[]);

} // namespace quarnel::ui
