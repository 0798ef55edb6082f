/*
 * Keeps one icon per path in a map and loads each network picture at most once. The constructor
 * settles the kind and address from the path alone; the request waits for the first `createView`,
 * which calls `load`. The answer sets the picture and state and emits `changed`, on which the
 * views repaint. Icons are made through `fromUrl`, because `createView` looks its own icon up in
 * the map.
 */
#include "widgets/general/projects/project_icon.h"

#include "framework/detached.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/project.h"
#include "utils/platform/network_image_loader.h"
#include "utils/service_config.h"
#include "widgets/general/projects/project_icon_view.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_data.h"

#include <cmath>

namespace {

QHash<QString, QSharedPointer<ProjectIcon>> &projectIconMap()
{
    static QHash<QString, QSharedPointer<ProjectIcon>> icons;
    return icons;
}

} // namespace

const QHash<QString, QSharedPointer<ProjectIcon>> &ProjectIcon::map()
{
    return projectIconMap();
}

const QHash<QString, const SvgPicture *> &ProjectIcon::remap()
{
    // The table holds pointers, so the built-in pictures must outlive it.
    static const QHash<QString, const SvgPicture *> table{
        {QStringLiteral("/images/vaxel/svg/icon_project.svg"), &IconsWidgets::project().svg()},
        {QStringLiteral("/images/vaxel/svg/icon_case.svg"), &IconsWidgets::lawCase().svg()},
        {QStringLiteral("/images/vaxel/svg/Marrowby-Icon-Project.svg"),
         &IconsWidgets::project().svg()},
        {QStringLiteral("/images/vaxel/svg/Marrowby-Icon-Case.svg"),
         &IconsWidgets::lawCase().svg()},
    };
    return table;
}

QSharedPointer<ProjectIcon> ProjectIcon::fromUrl(const std::optional<QString> &path)
{
    // No path and the default path give the same key and so share one icon.
    const QString key = path.value_or(QString::fromLatin1(Project::defaultIconPath));
    auto &icons = projectIconMap();
    auto found = icons.constFind(key);
    if (found != icons.cend())
        return *found;
    QSharedPointer<ProjectIcon> icon(new ProjectIcon(key));
    icons.insert(key, icon);
    return icon;
}

QSharedPointer<ProjectIcon> ProjectIcon::defaultIcon()
{
    return fromUrl(QString::fromLatin1(Project::defaultIconPath));
}

QSharedPointer<ProjectIcon> ProjectIcon::of(const Project *project)
{
    if (!project || !project->iconPath())
        return defaultIcon();
    return fromUrl(*project->iconPath());
}

QWidget *ProjectIcon::sized(const Project *project, double size, QWidget *parent)
{
    QWidget *view = of(project)->createView(parent);
    // Rounded up to whole pixels: a size of 17.5 gives a side of 18.
    const int side = int(std::ceil(size));
    view->setFixedSize(side, side);
    // A picture of the project is read out as the project it stands for.
    const std::optional<QString> name = project ? project->name() : std::nullopt;
    view->setAccessibleName(name && !name->isEmpty() ? *name : tr("Project"));
    return view;
}

ProjectIcon::ProjectIcon(QString path) : m_path(std::move(path))
{
    // Looked up by the path as given, before any rewriting. The defaults `builtin` and `ready`
    // stand, so `load` has nothing to do.
    if (const auto *builtin = remap().value(m_path)) {
        m_picture = *builtin;
        return;
    }
    const QString rewritten = CorvaneTransport::uriString(m_path);
    const QUrl address = ServiceConfig::baseUrl().resolved(QUrl(rewritten));
    // The very end of the string decides, and case counts: one ending in ".PNG" or ".png?v=2"
    // falls through to the built-in picture.
    if (rewritten.endsWith(QLatin1String(".svg"))) {
        m_kind = Kind::svg;
    } else if (rewritten.endsWith(QLatin1String(".jpg")) ||
               rewritten.endsWith(QLatin1String(".jpeg")) ||
               rewritten.endsWith(QLatin1String(".png"))) {
        m_kind = Kind::bitmap;
    } else {
        m_picture = SvgData::project().svg();
        return;
    }
    m_address = address;
    // Already `loading` though nothing is requested until a view is made; views draw nothing in
    // this state.
    m_state = State::loading;
}

QWidget *ProjectIcon::createView(QWidget *parent)
{
    // It does not matter if the load ends before the view connects to `changed`: the view reads
    // the state whenever it paints.
    load();
    return new ProjectIconView(projectIconMap().value(m_path), parent);
}

void ProjectIcon::load()
{
    if (m_kind == Kind::builtin || m_loadStarted)
        return;
    // Never reset, so further views share the one request and a failed picture is not asked for
    // again.
    m_loadStarted = true;
    auto run = [](ProjectIcon *self, QUrl address, Kind kind,
                  Lifeline::Guard alive) -> QCoro::Task<> {
        auto &loader = NetworkImageLoader::instance();
        if (kind == Kind::svg) {
            const auto bytes = co_await loader.loadBytes(address);
            // `self` may be gone after each wait, so this comes before it is touched.
            if (!alive)
                co_return;
            // An empty or blank answer counts as a failure, even though the request itself
            // succeeded.
            if (bytes && !bytes->trimmed().isEmpty()) {
                self->m_picture = SvgPicture(*bytes);
                self->m_state = State::ready;
            } else {
                self->m_state = State::failed;
            }
        } else {
            const auto image = co_await loader.loadImage(address);
            if (!alive)
                co_return;
            self->m_image = image.value_or(QImage());
            self->m_state = image ? State::ready : State::failed;
        }
        Q_EMIT self->changed();
    };
    detached(run(this, m_address, m_kind, m_lifeline.guard()),
             QStringLiteral("Loading a project picture"));
}
