#include "anfitrion_windows.h"

#include <windows.h>
#include <dwmapi.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>

namespace velqo_windows {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, missing from older SDK headers; 20 since Windows 10 20H1.
constexpr DWORD kBarraOscura = 20;

const wchar_t *const kClaveTema = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t *const kValorTema = L"AppsUseLightTheme";

} // namespace

void adjuntarConsola()
{
    // A GUI-subsystem program has no console of its own: the parent's, or a new one when a
    // debugger runs it from an IDE without one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole()))
        return;
    FILE *flujo = nullptr;
    if (freopen_s(&flujo, "CONOUT$", "w", stdout) == 0)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (freopen_s(&flujo, "CONOUT$", "w", stderr) == 0)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    // The C++ streams follow the reopened C streams, and forget the failures of before.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

ComApartamento::ComApartamento()
    : m_iniciado(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartamento::~ComApartamento()
{
    if (m_iniciado)
        CoUninitialize();
}

unsigned int mensajeDe(const void *msg)
{
    return msg ? static_cast<const MSG *>(msg)->message : 0U;
}

bool cambioDeTema(unsigned int mensaje)
{
    return mensaje == WM_SETTINGCHANGE || mensaje == WM_DWMCOLORIZATIONCOLORCHANGED || mensaje == WM_THEMECHANGED
        || mensaje == WM_SYSCOLORCHANGE;
}

void actualizarBarraDeTitulo(void *ventana)
{
    DWORD valor = 0;
    DWORD largo = sizeof(valor);
    if (!ventana
        || RegGetValueW(HKEY_CURRENT_USER, kClaveTema, kValorTema, RRF_RT_REG_DWORD, nullptr, &valor, &largo) != ERROR_SUCCESS)
        return;
    const BOOL oscura = valor == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(ventana), kBarraOscura, &oscura, sizeof(oscura));
}

} // namespace velqo_windows
