/*
 * Pushes and pops Qt's stack of override cursors, so guards must end in the reverse order of their
 * construction.
 */
#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    End();
}

void BusyCursor::End()
{
    // The destructor comes here again after an explicit End; a second pop would remove an outer
    // guard's cursor.
    if (!active)
        return;
    active = false;
    QGuiApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor()
{
    if (QGuiApplication::overrideCursor() == nullptr)
        return;
    active = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor()
{
    if (active)
        QGuiApplication::restoreOverrideCursor();
}
