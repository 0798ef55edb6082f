/*
 * Puts process-wide state back between test cases, so that no case sees what an earlier one left.
 * It is one flat run of calls with no conditions: it drops the service client, empties caches and
 * registries, restores delays from each class's own default constant, and passes null or an empty
 * value where a case may have put a replacement. It keeps no record of what a case changed, so
 * state that is not named here carries over to the next case.
 */
#include "support/process_state.h"

#include "figma/src/client/figma_transport.h"
#include "framework/frame_callbacks.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/uncaught_errors.h"
#include "pages/calendar/calendar_page.h"
#include "pages/chat_service/chat_service_controller.h"
#include "pages/settings/scale_page.h"
#include "pages/settings/setting_data.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/widgets/section_values.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/changes/update_loop.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/item.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/projects_file.h"
#include "utils/corvane/recent_projects.h"
#include "utils/corvane/send_file.h"
#include "utils/corvane/services/services.h"
#include "utils/figma_config.h"
#include "utils/platform/alarm_scheduler.h"
#include "utils/platform/app_exit.h"
#include "utils/platform/autofill.h"
#include "utils/platform/crash_reporter.h"
#include "utils/platform/in_app_update.h"
#include "utils/platform/method_channel.h"
#include "utils/platform/network_image_loader.h"
#include "utils/platform/secure_store.h"
#include "utils/platform/site_icon_finder.h"
#include "utils/platform/url_opener.h"
#include "utils/service_config.h"
#include "widgets/calendar/day_view/day_view_build_queue.h"
#include "widgets/calendar/day_view/day_view_save.h"
#include "widgets/dialogs/file_picker.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/marrowby_url_ask_dialog_opener.h"
#include "widgets/dialogs/openers/notice_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/links/link_icon.h"
#include "widgets/general/time/date_time_pickers.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/view_clock.h"

// Meant for a test's cleanup, whether or not the case touched any of this. Nothing is caught here,
// so a call that throws leaves the ones after it undone. New process-wide state that a case can
// change needs its own call here.
void ProcessState::reset()
{
    // The client goes before the replaceable services below are put back, so whatever its end
    // still calls meets the case's own doubles.
    Corvane::destroyInstance();
    PersonaDetailsBatch::instance().reset();
    // Taken from the class's constant rather than written as a number, so a changed default needs
    // no edit here. The delays, budget and slice below follow the same pattern.
    PersonaDetailsBatch::instance().setDelay(PersonaDetailsBatch::defaultDelay);
    DayLoader::instance().setBatchDelay(DayLoader::defaultBatchDelay);
    CardPrefs::forget();
    // Also empties the chat registries and forgets the channel loads.
    Item::clear();
    ChatMessage::setClock(nullptr);
    ChatChannel::setReadSlice(std::nullopt);
    ChatServiceController::resetProcessState();
    CalendarPage::resetProcessState();
    DayViewSave::clear();
    DayViewBuildQueue::setBudget(DayViewBuildQueue::defaultBudget);
    ProjectsFile::instance().reset();
    ProjectsFile::instance().setDirtyDelay(ProjectsFile::defaultDirtyDelay);
    ProjectsFile::instance().setSlice(ProjectsFile::defaultSlice);
    RecentProjects::instance().reset();
    ProjectFilter::instance().setProject({});
    Services::resetInstance();
    Project::resetMemberLists();
    // From here on, null takes out the double a case installed. Left in place, it would go on
    // answering and recording calls for the next case.
    SecureStore::setInstance(nullptr);
    UrlOpener::setInstance(nullptr);
    AppExit::setInstance(nullptr);
    Autofill::setInstance(nullptr);
    SiteIconFinder::setInstance(nullptr);
    PersonaDialogOpener::setInstance(nullptr);
    FilePicker::setInstance(nullptr);
    ChatMessageDialogOpener::setInstance(nullptr);
    TurnOffDialogOpener::setInstance(nullptr);
    MarrowbyUrlAskDialogOpener::setInstance(nullptr);
    NoticeDialogOpener::setInstance(nullptr);
    DateTimePickers::setInstance(nullptr);
    NetworkImageLoader::instance().clearMemory();
    // Icons remembered during a case could come from its own finder, so replacing the finder above
    // is not enough.
    LinkIcon::cache().clear();
    // Undoes RecordingNavigator::install(); otherwise the next case's routes would be added to the
    // old recorder's lists.
    Navigator::setInstance(nullptr);
    Notifications::setInstance(nullptr);
    Notifications::clearCustomAction();
    // The platform layers the toolbox's platform tools use.
    MethodChannel::resetHandlers();
    AlarmScheduler::setInstance(nullptr);
    CrashReporter::setInstance(nullptr);
    InAppUpdate::setInstance(nullptr);
    // An empty function replaces the handler, since a lambda left by a finished case may refer to
    // locals that no longer exist. The same holds for the login-name source and the view clock
    // below.
    UncaughtErrors::setHandler({});
    ServiceConfig::reset();
    FigmaConfig::reset();
    figma::FigmaTransport::setInstance(nullptr);
    setLoginNameSource({});
    Registry::clear();
    UpdateLoop::tomorrow().reset();
    ViewClock::setSource({});
    // A factor of 1 leaves text at its unscaled size.
    MediaQuery::root().setTextScaleFactor(1);
    FrameCallbacks::instance().attach(nullptr);
    ThemeManager::instance().attach(nullptr);
    ScalePage::resetShared();
    SettingData::clear();
    ToolboxData::clear();
    toolbox::log::Example::resetProcessState();
    toolbox::figma::FigmaMemory::reset();
    toolbox::figma::SvgGridCache::instance().reset();
    toolbox::widgets::SectionValues::clearAll();
    AppContainer::resetProcessState();
}
