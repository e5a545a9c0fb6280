/*
 * Builds Motif frame hints from a window's flags and writes them on its X11 window.
 * FixedFrameHints turns the flags into the three hint fields. AnnounceFixedFrame runs only on the
 * xcb platform with a live connection. It interns the property's atom, reads the five fields Qt
 * wrote, keeps Qt's input-mode flag and last two fields, and replaces the property.
 */
#include "app/FixedFrame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <memory>

MotifHints FixedFrameHints(Qt::WindowFlags flags) {
  MotifHints hints;
  // Neither kResize nor kResizeHandle is ever set. Example: flags with only the close button give
  // functions kMove|kClose = 4|32 = 36 and decorations kBorder|kTitle = 2|8 = 10.
  hints.flags = MotifHints::kFunctionsGiven | MotifHints::kDecorationsGiven;
  hints.functions = MotifHints::kMove;
  hints.decorations = MotifHints::kBorder | MotifHints::kTitle;
  if (flags.testFlag(Qt::WindowSystemMenuHint)) hints.decorations |= MotifHints::kMenu;
  if (flags.testFlag(Qt::WindowCloseButtonHint)) hints.functions |= MotifHints::kClose;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
    hints.functions |= MotifHints::kMinimize;
    hints.decorations |= MotifHints::kMinimizeButton;
  }
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
    hints.functions |= MotifHints::kMaximize;
    hints.decorations |= MotifHints::kMaximizeButton;
  }
  return hints;
}

void AnnounceFixedFrame(QWidget* window) {
  // The offscreen platform offers an X11 interface too, without a connection to a display.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow()) return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const auto native = static_cast<xcb_window_t>(window->winId());

  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr), &std::free);
  // If the atom cannot be had, nothing is written and Qt's own hints stay.
  if (!atom) return;

  const MotifHints hints = FixedFrameHints(window->windowFlags());
  // Input mode (modal or not) and status: kept as Qt wrote them.
  std::array<std::uint32_t, 5> value = {hints.flags, hints.functions, hints.decorations, 0, 0};
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> written(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, native, atom->atom, atom->atom, 0, value.size()), nullptr),
      &std::free);
  // The length is in bytes, so only a five-field 32-bit property (20 bytes) is merged. Otherwise
  // input mode and status go out as zero.
  if (written && written->format == 32 && xcb_get_property_value_length(written.get()) == sizeof value) {
    const auto* old = static_cast<const std::uint32_t*>(xcb_get_property_value(written.get()));
    constexpr std::uint32_t kInputModeGiven = 1U << 2;
    // In the flags field, bit 2 marks the input mode as given, so it follows Qt's value.
    value[0] |= old[0] & kInputModeGiven;
    value[3] = old[3];
    value[4] = old[4];
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, atom->atom, atom->atom, 32, value.size(),
                      value.data());
  // Sends the request now, so the manager has the hints before the window is mapped.
  xcb_flush(connection);
}
