/*
 * Draws a pill around a project's icon and name, with an optional clear button. `create` brings
 * the children in line with the project and the options, and `refresh` runs it again after
 * deciding whether the project still needs following. `resizeEvent` places the children by hand
 * and `sizeHint` adds up the same parts, so a change to the spacing belongs in both. `text` reads
 * the label, which exists once the constructor has run `create`.
 */
#include "widgets/general/projects/project_box.h"

#include "utils/corvane/project.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/std_text_height.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/retired_views.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ProjectBox::ProjectBox(QSharedPointer<Project> project, Options options, QWidget *parent)
    : InkWell(parent), m_project(std::move(project)), m_options(std::move(options))
{
    setInkShape(InkShape::rounded(boxHeight() / 2));
    if (m_options.onTap)
        setOnTap(m_options.onTap);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    create();
}

double ProjectBox::boxHeight() const
{
    // The cast is there because `stdTextHeight` takes a non-const widget. It is called even when
    // `height` is set, since `value_or` evaluates its argument first.
    return m_options.height.value_or(stdTextHeight(const_cast<ProjectBox *>(this)));
}

QString ProjectBox::text() const
{
    return m_label->text();
}

QString ProjectBox::accessibleText() const
{
    return m_project ? tr("Project: %1").arg(text()) : text();
}

void ProjectBox::create()
{
    const double height = boxHeight();
    setFixedHeight(int(std::ceil(height)));
    setInkShape(InkShape::rounded(height / 2));
    RetiredViews::retire(m_icon);
    // Made anew on each call, as the project may have another picture by now, while the label is
    // kept. A box 30 tall gives an icon of 30 - 2 * 6 = 18.
    m_icon = ProjectIcon::sized(m_project.data(), height - 2 * iconInset, this);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_label) {
        m_label = new OverflowText(QString(), TextStyle{}, this);
        m_label->setSoftWrap(false);
        m_label->setOverflow(TextOverflow::fade);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!m_project) {
        m_label->setText(m_options.emptyText.value_or(QStringLiteral("Pick a project...")));
        TextStyle empty = TextStyle{}
                              .withColor(CorvaneColors::fixed(ColorRole::projectBoxEmptyText))
                              .withSize(m_options.fontSize);
        empty.italic = true;
        m_label->setTextStyle(empty);
    } else {
        m_label->setText(m_project->name().value_or(m_options.unnamedText));
        m_label->setTextStyle(m_options.style.value_or(TextStyle{}.withSize(m_options.fontSize)));
    }
    // All three are needed: a box without `onTap` gets no clear button even if `onClear` is set.
    const bool clear = m_project && m_options.onTap && m_options.onClear;
    if (clear && !m_clear) {
        m_clear = new InkWell(this);
        m_clear->setInkShape(InkShape::circle((height - 2 * iconInset) / 2));
        auto *picture = new SvgPictureView(IconsSmall::roundClear().svg(), m_clear);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_clear->setOnTap(m_options.onClear);
        m_clear->setAccessibleName(tr("Clear the project"));
    } else if (!clear && m_clear) {
        // Its own tap cleared the project.
        RetiredViews::retire(m_clear);
        m_clear = nullptr;
    }
    // A child made after its parent came on screen stays hidden until it is shown.
    if (m_icon)
        m_icon->show();
    // The box may keep its size while its children change, and then Qt sends no resize event, so
    // they are placed here.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
    updateGeometry();
    update();
}

void ProjectBox::refresh()
{
    // Followed only while its data is on its way.
    if (m_project && !m_project->isReady())
        watcher().watch(m_project.data());
    else if (m_project)
        watcher().unwatch(m_project.data());
    create();
}

QSize ProjectBox::sizeHint() const
{
    const double height = boxHeight();
    const double left = m_options.textLeft.value_or(height);
    // The clear button takes a square as wide as the box is tall. With height 30 and a label of
    // 80, the width is 30 + 80 + 12 = 122 without the button and 30 + 80 + 30 = 140 with it, and
    // `minWidth` can only raise it.
    const double right = m_clear ? height : textRightGap;
    const double width = left + m_label->sizeHint().width() + right;
    return QSize(int(std::ceil(std::max(width, m_options.minWidth))), int(std::ceil(height)));
}

void ProjectBox::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    const double height = boxHeight();
    const int side = int(std::lround(height - 2 * iconInset));
    if (m_icon)
        m_icon->setGeometry(iconInset, (this->height() - side) / 2, side, side);
    const int left = int(std::lround(m_options.textLeft.value_or(height)));
    const int right = m_clear ? int(std::lround(height)) : textRightGap;
    const int labelHeight = m_label->sizeHint().height();
    // At width 200 and height 30 without a clear button, the label gets 200 - 30 - 12 = 158. In a
    // box narrower than its margins it gets 0, never a negative width.
    m_label->setGeometry(left, (this->height() - labelHeight) / 2,
                         std::max(0, width() - left - right), labelHeight);
    if (m_clear) {
        m_clear->setGeometry(width() - iconInset - side, (this->height() - side) / 2, side, side);
        if (auto *picture = m_clear->findChild<SvgPictureView *>())
            picture->setGeometry(0, 0, side, side);
    }
}

void ProjectBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Space, Return and Tab trim to nothing and Backspace is not printable, so they go on to
    // `InkWell`, as do shortcuts with Control, Alt or Meta. Shift is not excluded, so capitals
    // count as typed.
    const bool typed =
        !m_project && m_options.onTyped && !text.trimmed().isEmpty() &&
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed) {
        InkWell::keyPressEvent(event);
        return;
    }
    event->accept();
    // Copied: the picker it opens may build this box anew.
    const auto onTyped = m_options.onTyped;
    onTyped(text);
}

void ProjectBox::paintSurface(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = height() / 2.0;
    QRectF box(rect());
    if (m_options.border) {
        // The pen is centred on the path, so half its width would fall outside the widget and be
        // cut off. A border of 2 moves each edge in by 1.
        const double half = m_options.border->width / 2;
        box = box.adjusted(half, half, -half, -half);
    }
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, m_options.color);
    if (m_options.border && m_options.border->width > 0) {
        painter.setPen(QPen(m_options.border->color, m_options.border->width));
        painter.drawPath(path);
    }
}
