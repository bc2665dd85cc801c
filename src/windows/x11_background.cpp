/*
 * Has the X server keep a window black by means of its background pixel. Both public calls depend
 * on xDisplay(), which gives null off the xcb platform; the first then answers false and the
 * second does nothing.
 */
#include "windows/x11_background.h"

#include <QGuiApplication>
// Xlib last: its macros (None, KeyPress, ...) would clash with Qt's names.
#include <X11/Xlib.h>

namespace {

Display* xDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool XServerCanFillBlack() {
    return xDisplay() != nullptr;
}

void FillBlackByXServer(WId window) {
    Display* display = xDisplay();
    if (!display) return;
    const auto xWindow = static_cast<Window>(window);
    // Setting the pixel alone changes nothing on the screen; the clear paints it now.
    XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, xWindow);
    XFlush(display);
}
