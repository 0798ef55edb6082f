#pragma once

#include "pages/toolbox/widgets/section_values.h"

#include <QString>

#include <functional>

class QWidget;

namespace toolbox::widgets {

class WidgetsExample;

// One section of the "Widgets" gallery: its title (also the key of its values), what builds its
// content, whether it starts open and where it stands (larger `order` first).
struct WidgetExampleData
{
    // Rebuilds the whole page on the next turn of the event loop.
    using Redraw = std::function<void()>;
    // Makes the section's content for the page `context`; `index` is the section's position in
    // the list. A builder that changes a value stores it in `values`, then calls `redraw`.
    using Builder = std::function<QWidget *(WidgetsExample *context, int index,
                                            SectionValues values, const Redraw &redraw)>;

    QString name;
    Builder builder;
    bool open = false;
    int order = 0;
};

} // namespace toolbox::widgets
