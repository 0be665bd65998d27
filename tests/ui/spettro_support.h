#pragma once

// The sound window's spectrum as the chart shows it, for the window tests.

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>

#include "shell/ui/legame_qt.h"

namespace ProvaUi {

// The one bar set of the sound window's chart, or null when the chart does
// not hold exactly one series of one set.
inline QBarSet* BarreSpettro(FinestraQt* f) {
    auto* v = f->findChild<QChartView*>("MSChart1");
    if (!v || v->chart()->series().size() != 1) return nullptr;
    auto* s = qobject_cast<QBarSeries*>(v->chart()->series()[0]);
    return s && s->count() == 1 ? s->barSets()[0] : nullptr;
}

}  // namespace ProvaUi
