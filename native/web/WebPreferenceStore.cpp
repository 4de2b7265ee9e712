// The page's side is Module.pippaloSave (shell/web/pre.js): FS.syncfs into IndexedDB.
#include "native/web/WebPreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace native::web {

namespace {
// Only asks for the copy and returns no result, so callers cannot learn here whether it worked;
// without the page's function it does nothing.
void saveFolder() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (typeof Module.pippaloSave == "function") Module.pippaloSave();
    });
#endif
}

bool browserKeepsFiles() {
#ifdef __EMSCRIPTEN__
    // The loose comparison matters: an undefined flag is not equal to false, so a page that never
    // set it gives 1 and counts as keeping files.
    return EM_ASM_INT({ return Module.pippaloStorage == false ? 0 : 1; }) != 0;
#else
    return true;
#endif
}
} // namespace

WebPreferenceStore::WebPreferenceStore(std::shared_ptr<PreferenceStore> store) : store_(std::move(store)) {}

std::string WebPreferenceStore::getStringForKey(const std::string& key) {
    return store_->getStringForKey(key);
}

void WebPreferenceStore::setStringForKey(const std::string& key, const std::string& value) {
    store_->setStringForKey(key, value);
    // The setter returns nothing, so the wrapped store's own problem text tells whether the write
    // held; a failed write starts no copy.
    if (store_->saveProblem().empty()) saveFolder();
}

void WebPreferenceStore::flush() {
    store_->flush();
    // Comes after the store's flush, so that the copy includes what the flush wrote.
    saveFolder();
}

void WebPreferenceStore::close() {
    store_->close();
}

std::map<std::string, std::string> WebPreferenceStore::entries() {
    return store_->entries();
}

std::string WebPreferenceStore::saveProblem() const {
    if (!browserKeepsFiles()) return "this browser keeps no data for the page (a private window?)";
    return store_->saveProblem();
}

} // namespace native::web
