#pragma once

#include <QtGui/qrgb.h>

/// The dark identity screens' background (slate 900). The host paints its window with it before
/// the application library loads, and cannot link that library: both read it from here.
inline constexpr QRgb kIdentityBackground = 0xFF0F172A;
