// The log cache keeps shared records so a level list and the full list hold the very same record.
#include "src/framework/debug/LogCache.h"

#include <stdexcept>

LogCache& LogCache::getInstance() {
    static LogCache cache;
    return cache;
}

void LogCache::pushlog(const std::string& msg, int priority) {
    if (priority < 1 || priority > 3)
        throw std::invalid_argument("log level must be 1, 2 or 3, not " + std::to_string(priority));
    auto record = std::make_shared<const LogRecord>(LogRecord{msg, priority});
    lists_[0].push_back(record);
    lists_[priority].push_back(record);
    // Copied so a listener may replace or remove itself while it runs.
    if (Listener l = listener_) l(record);
}

void LogCache::clear() {
    for (auto& list : lists_)
        list.clear();
}

const std::vector<LogRecordPtr>& LogCache::getCache(int type) const {
    static const std::vector<LogRecordPtr> none;
    return type >= 0 && type <= 3 ? lists_[type] : none;
}

void LogCache::addListener(Listener listener) {
    listener_ = std::move(listener);
}
