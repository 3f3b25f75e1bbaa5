/*
 * Shows the window and waits up to 20 seconds until its panel text changes or it closes.
 */
#include "form_start.h"

#include <QLabel>
#include <QTest>

#include "form1.h"

bool ShowAndActivate(TForm1& form)
{
    form.show();
    const QString initial = QString::fromUtf8(Expected::PanelInitial);
    return QTest::qWaitFor([&] { return form.Panel1->text() != initial || !form.isVisible(); },
                           20000);
}
