#include "platform/win32/win32_backend.h"

#include <atomic>
#include <cstdio>

#include "platform/win32/win32_keys.h"

namespace tp::win32 {

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"Tintpuzzler";
constexpr DWORD WINDOWED = WS_OVERLAPPEDWINDOW;
// The most messages one call handles: a flood of keys cannot keep it going.
constexpr int MESSAGES_PER_CALL = 1024;

bool down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The part of a screen the taskbar leaves to windows; false when the
// system does not say.
bool usable_area(HMONITOR screen, present::Box& area)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(screen, &mi)) return false;
    const RECT& work = mi.rcWork;
    area = {work.left, work.top, work.right - work.left, work.bottom - work.top};
    return true;
}

// The open window, for Ctrl+C in the console the program was started from.
std::atomic<HWND> open_window_handle{nullptr};

// Runs on a thread of its own: asks the window to close, as a close button
// would, so the game ends the way it does on Linux at an interrupt.
BOOL WINAPI console_break(DWORD)
{
    const HWND w = open_window_handle.load();
    return w != nullptr && PostMessageW(w, WM_CLOSE, 0, 0);
}

}  // namespace

Win32Backend::~Win32Backend()
{
    if (memory_dc_ != nullptr) {
        SelectObject(memory_dc_, old_bitmap_);
        DeleteDC(memory_dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (window_ != nullptr) {
        SetConsoleCtrlHandler(console_break, FALSE);
        open_window_handle = nullptr;
        DestroyWindow(window_);
    }
}

bool Win32Backend::open_window()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    // The icon resource holds every size; the system picks the one it shows.
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.hbrBackground = nullptr;  // every pixel is painted: no flash of a brush first
    wc.lpszClassName = WINDOW_CLASS;
    if (RegisterClassExW(&wc) == 0) return false;

    present::Box usable{0, 0, 0, 0};
    usable_area(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), usable);
    const present::Box at = present::opening_window(usable);
    RECT r{at.x, at.y, at.x + at.w, at.y + at.h};
    AdjustWindowRectEx(&r, WINDOWED, FALSE, 0);
    window_ = CreateWindowExW(0, WINDOW_CLASS, L"Tintpuzzler", WINDOWED, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        std::fprintf(stderr, "tintpuzzler: cannot open a window (error %lu)\n", GetLastError());
        return false;
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    open_window_handle = window_;
    SetConsoleCtrlHandler(console_break, TRUE);
    repaint();
    return true;
}

LRESULT CALLBACK Win32Backend::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Win32Backend*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

// Runs inside the system's dispatch: nothing here may throw; a close is
// noted and ends the program once the message is handled.
LRESULT Win32Backend::handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CLOSE:
        closed_ = true;
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process once this returns: the game ends here.
        if (wp != 0) {
            if (recording_ != nullptr) recording_->finish();
            ExitProcess(0);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window_, &ps);
        // Inside a call of the game's, so the machine's screen is whole.
        if (picture_changed()) render();
        paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_MOVE:
        window_changed();
        return 0;
    case WM_GETMINMAXINFO: {
        // The screen the window is on, by its usable area.
        present::Box usable{0, 0, 640, 480};
        usable_area(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), usable);
        const present::Box least = present::smallest_window(usable);
        RECT r{0, 0, least.w, least.h};
        AdjustWindowRectEx(&r, WINDOWED, FALSE, 0);
        auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
        mm->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a screen of another scale: the size the system suggests
        // keeps the window as large to the eye.
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(window_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETCURSOR:
        if (!pointer_shown() && LOWORD(lp) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        show_pointer_if_moved();
        return 0;
    case WM_SYSCOMMAND:
        // Alt alone would put the window's menu in charge of the next keys.
        if ((wp & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const bool repeat = (lp & (1L << 30)) != 0;
        const KeyAction a = key_down(static_cast<unsigned>(wp), repeat, {down(VK_MENU), down(VK_CONTROL)});
        if (a.to_system) break;
        // A player at the keyboard does not need the pointer over the picture.
        hide_pointer();
        if (a.toggle_fullscreen) toggle_fullscreen();
        if (a.cycle_palette) cycle_palette();
        push_key(a.codes, a.count);
        return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        // Right Alt alone is AltGr on some layouts and types characters.
        // The key's place, from its scan code, for a character code page 437
        // lacks; with Alt (AltGr) a layout types its own characters, which no
        // US key stands for, and an extended key is no typing key.
        KeyPlace at;
        if (!down(VK_MENU) && (lp & (1L << 24)) == 0) at.pc_scan = static_cast<int>((lp >> 16) & 0xFF);
        at.shift = down(VK_SHIFT);
        at.caps_lock = (GetKeyState(VK_CAPITAL) & 1) != 0;
        const int code = key_char(static_cast<unsigned>(wp), high_surrogate_, down(VK_LMENU), at);
        if (code >= 0) {
            const unsigned char c = static_cast<unsigned char>(code);
            push_key(&c, 1);
        }
        return 0;  // handled, so no beep for a character the window has no menu for
    }
    default:
        break;
    }
    return DefWindowProcW(window_, msg, wp, lp);
}

void Win32Backend::toggle_fullscreen()
{
    if (!fullscreen_) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        placement_.length = sizeof placement_;
        if (!GetWindowPlacement(window_, &placement_) ||
            !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &mi))
            return;
        SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        const RECT& m = mi.rcMonitor;
        SetWindowPos(window_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = true;
        hide_pointer();
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, WINDOWED | WS_VISIBLE);
        SetWindowPlacement(window_, &placement_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = false;
    }
    window_changed();
}

void Win32Backend::hide_pointer()
{
    if (!pointer_shown()) return;
    POINT at;
    GetCursorPos(&at);
    pointer_hidden_at(at.x, at.y);
    ScreenToClient(window_, &at);
    RECT r;
    GetClientRect(window_, &r);
    if (PtInRect(&r, at)) SetCursor(nullptr);
}

// Only a move of the mouse itself brings the pointer back.
void Win32Backend::show_pointer_if_moved()
{
    POINT p;
    GetCursorPos(&p);
    if (pointer_moved_to(p.x, p.y)) SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

bool Win32Backend::fit_bitmap(int w, int h)
{
    if (bitmap_ != nullptr && w == bitmap_w_ && h == bitmap_h_) return true;
    if (memory_dc_ == nullptr) {
        memory_dc_ = CreateCompatibleDC(nullptr);
        if (memory_dc_ == nullptr) return false;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // rows from the top, as the scaler writes them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (b == nullptr) return false;
    const HGDIOBJ previous = SelectObject(memory_dc_, b);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    else
        old_bitmap_ = previous;
    bitmap_ = b;
    bits_ = bits;
    bitmap_w_ = w;
    bitmap_h_ = h;
    return true;
}

// Scales the picture last rendered to the window's size, when that changed,
// and shows it.
void Win32Backend::paint(HDC dc)
{
    RECT r;
    GetClientRect(window_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;  // minimised
    bool fresh = false;
    if (w != bitmap_w_ || h != bitmap_h_ || rescale_) {
        if (!fit_bitmap(w, h)) return;
        scaler_.set_target(w, h);
        scaler_.scale(picture_.data(), bits_, w * 4);
        rescale_ = false;
        fresh = true;
    }
    if (!BitBlt(dc, 0, 0, w, h, memory_dc_, 0, 0, SRCCOPY)) return;
    GdiFlush();
    // A new picture on the screen; an exposed one shown again is not.
    if (fresh) trace("frame");
}

void Win32Backend::render()
{
    render_picture();
    rescale_ = true;
}

void Win32Backend::present()
{
    render();
    const HDC dc = GetDC(window_);
    paint(dc);
    ReleaseDC(window_, dc);
}

void Win32Backend::take_events()
{
    MSG m;
    for (int i = 0; i < MESSAGES_PER_CALL && !closed_ && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) {
            closed_ = true;
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (closed_) throw ProgramEnd{0};
}

bool Win32Backend::wait_events(int timeout_ms)
{
    const DWORD r = MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms),
                                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (r == WAIT_TIMEOUT) return false;
    take_events();
    return true;
}

void Win32Backend::program_exit(int) {}

}  // namespace tp::win32
