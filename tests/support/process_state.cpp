#include "support/process_state.h"

#include "framework/navigator.h"
#include "utils/corvane/card_prefs.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/corvane/send_file.h"
#include "utils/platform/secure_store.h"
#include "utils/platform/url_opener.h"
#include "utils/service_config.h"

void ProcessState::reset()
{
    Corvane::destroyInstance();
    PersonaDetailsBatch::instance().reset();
    PersonaDetailsBatch::instance().setDelay(PersonaDetailsBatch::defaultDelay);
    CardPrefs::forget();
    Item::clear();
    SecureStore::setInstance(nullptr);
    UrlOpener::setInstance(nullptr);
    Navigator::setInstance(nullptr);
    Notifications::setInstance(nullptr);
    ServiceConfig::reset();
    setLoginNameSource({});
}
