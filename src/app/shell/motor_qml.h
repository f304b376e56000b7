#pragma once

class QQmlEngine;

/// Fonts, controls style and the VelqoPos module for an engine; the entry point and the UI
/// tests prepare their engines the same way.
void prepararMotorQml(QQmlEngine *engine);
