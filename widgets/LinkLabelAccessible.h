// What a screen reader sees of TLinkLabel: a link named by its caption, with a press action that
// opens it as a left press does. The link is opened after the reader's request has been answered,
// as Qt's buttons do, so the request never waits for the desktop.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// The factory for QAccessible::installFactory: an interface for a TLinkLabel, nothing otherwise.
QAccessibleInterface* CreateLinkLabelAccessible(const QString& className, QObject* object);
