// Reads a window of an X display back as RGB pixels (see WindowCapture.h).
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace
{
// The largest viewable child of the root: the program's window when it is the only client; 0
// when there is none (the root alone is an empty, black screen, never the program's picture).
Window FindWindow(Display* dpy)
{
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window target = 0;
    long bestArea = 0;
    if (XQueryTree(dpy, root, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            // The area is computed in long, and the strict comparison keeps the earlier child on a
            // tie. A 1280x720 window (921600) replaces a 200x100 one (20000), and one that is not
            // viewable is passed over whatever its size.
            if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
                long(a.width) * a.height > bestArea)
            {
                bestArea = long(a.width) * a.height;
                target = children[i];
            }
        }
        // Xlib allocated the child list and the caller frees it; the chosen id is a plain number
        // and outlives it.
        XFree(children);
    }
    return target;
}
} // namespace

bool PressEscape(const std::string& display)
{
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
        return false;
    const Window window = FindWindow(dpy);
    if (!window)
    {
        XCloseDisplay(dpy);
        return false;
    }
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus change, so that the key does not overtake it.
    XSync(dpy, False);
    XKeyEvent key = {};
    key.display = dpy;
    key.window = window;
    key.root = DefaultRootWindow(dpy);
    key.subwindow = 0;
    key.time = CurrentTime;
    key.same_screen = True;
    // Keycodes depend on the server's keyboard mapping, so the code is looked up on this display.
    key.keycode = XKeysymToKeycode(dpy, XK_Escape);
    for (int type : {KeyPress, KeyRelease})
    {
        key.type = type;
        // The mask must match the event type, as it selects which clients receive the event; with
        // True, an event nobody selected on the window passes to its ancestors.
        XSendEvent(dpy, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&key));
        // Pushes the event out before the pause; left in Xlib's buffer, the press could reach the
        // server together with the release.
        XSync(dpy, False);
        usleep(150000); // a few frames apart, as a player's fingers are
    }
    XCloseDisplay(dpy);
    return true;
}

bool CaptureWindow(const std::string& display, int* width, int* height,
                   std::vector<unsigned char>* rgb, std::string* why)
{
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
    {
        if (why)
            *why = "display " + display + " could not be opened";
        return false;
    }
    const Window target = FindWindow(dpy);
    if (!target)
    {
        if (why)
            *why = "no window is shown on display " + display;
        XCloseDisplay(dpy);
        return false;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, target, &attributes);
    XImage* image =
        XGetImage(dpy, target, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
    {
        if (why)
            *why = "the window on display " + display + " could not be read";
        XCloseDisplay(dpy);
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    // Three bytes per pixel, multiplied as size_t: 1280x720 takes 2764800 bytes.
    rgb->resize(size_t(*width) * size_t(*height) * 3);
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Rows follow each other without padding: at width 1280, the pixel x=2, y=1 starts at
            // byte (1280 + 2) * 3 = 3846.
            unsigned char* p = &(*rgb)[(size_t(y) * size_t(*width) + size_t(x)) * 3];
            // The shifts are fixed, so they rely on 8-bit channels with red at bit 16, green at
            // bit 8 and blue at bit 0: 0x102030 gives 0x10, 0x20, 0x30.
            p[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            p[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            p[2] = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    // Frees the image with its pixel data, which the caller's vector already holds as a copy.
    XDestroyImage(image);
    XCloseDisplay(dpy);
    return true;
}

bool OpenAndCloseDisplay(const std::string& display)
{
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
        return false;
    // A full round trip, so the server has answered this client before it leaves.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return true;
}
