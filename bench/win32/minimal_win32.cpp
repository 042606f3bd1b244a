// The yardstick for the Windows program: the smallest Win32 program that
// opens a 640x480 window, draws one picture into it with GDI, then waits in
// GetMessage to be closed. Same trace line as the game's, so one script reads
// both.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

std::vector<std::uint32_t> picture;
bool traced = false;

void trace_frame()
{
    const char* path = std::getenv("TINTPUZZLER_TRACE");
    if (path == nullptr || *path == '\0') return;
    if (std::FILE* f = std::fopen(path, "a")) {
        LARGE_INTEGER now, rate;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&rate);
        const long long ns = now.QuadPart / rate.QuadPart * 1000000000LL +
                             now.QuadPart % rate.QuadPart * 1000000000LL / rate.QuadPart;
        std::fprintf(f, "frame %lld\n", ns);
        std::fclose(f);
    }
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = WIDTH;
        info.bmiHeader.biHeight = -HEIGHT;  // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, 0, 0, WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT, picture.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        EndPaint(window, &ps);
        if (!traced) {
            GdiFlush();
            trace_frame();
            traced = true;
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // Blue with a band of the menu's grey: one picture, not a cleared window.
    picture.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, 0x0000AAu);
    for (int y = HEIGHT / 3; y < 2 * HEIGHT / 3; ++y)
        for (int x = 0; x < WIDTH; ++x) picture[static_cast<std::size_t>(y) * WIDTH + x] = 0xAAAAAAu;

    WNDCLASSW wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"MinimalWin32";
    if (RegisterClassW(&wc) == 0) return 1;
    RECT frame{0, 0, WIDTH, HEIGHT};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(wc.lpszClassName, L"Tintpuzzler", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
