// The reply handler holds its request, so a request sent and forgotten by its maker still reads its
// reply; the socket service drops the handler when the reply came or the socket closed.
#include "src/framework/connect/BaseConnect.h"

#include "native/PortServerInstance.h"
#include "src/framework/GameServices.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include <string>

void BaseConnect::writeData(native::ByteBuffer&) {}
void BaseConnect::readData(const std::vector<uint8_t>&) {}

void BaseConnect::callFun() {
    if (callback) callback(params);
}

void BaseConnect::showTips(int result) {
    // With the default base, result 12 shows text 50012. The sum is made in double, so it cannot
    // overflow an int.
    display::showMsg(GameServices::getInstance()->text(double(tips) + result, {}));
}

std::string BaseConnect::typeText() const {
    return type ? std::to_string(*type) : "null";
}

void BaseConnect::connect() {
    std::string cname(className());
    // The lock gives null for an object no shared_ptr owns, where shared_from_this would throw.
    std::shared_ptr<BaseConnect> self = weak_from_this().lock();
    if (!self) {
        ASSERT("<" + cname + "> can only connect while held in a std::shared_ptr", DEBUG_ERROR);
        return;
    }
    if (!port) {
        ASSERT("<" + cname + "> has no port to send to", DEBUG_ERROR);
        return;
    }
    // Fixed before sending and captured by value, so the reply closes the indicator only if this
    // request opened it, even if the flags change meanwhile.
    bool loading = !notShowLoading && !isnotice;
    if (loading) display::showLoading(std::nullopt, false, true);

    native::ByteBuffer* buffer = native::ByteBuffer::create();
    // The type byte must precede the body. Without a type no byte is written, and the body starts
    // the message.
    if (type) buffer->writeByte(*type);
    writeData(*buffer);
    auto* server = native::PortServerInstance::getInstance();
    std::string where = ",port:" + std::to_string(*port) + ",type:" + typeText();
    if (!isnotice) {
        server->send(KIND, *port, buffer, [self, loading, cname](const std::vector<uint8_t>& data) {
            mlog("<" + cname + "> had receive server call back,port:" + std::to_string(*self->port) +
                 ",type:" + self->typeText());
            if (loading) display::closeLoading();
            // The reply is read before the callback runs, so the callback can use what readData
            // stored in the request.
            self->readData(data);
            self->callFun();
            // Cleared only after the call. A callback that captured this request would otherwise
            // keep it alive in a cycle.
            self->callback = nullptr;
            self->params = Value();
        });
        mlog("<" + cname + "> had send" + where);
    } else {
        // No handler is passed for a notice, so the callback would never run; dropping it also
        // frees what it captured.
        callback = nullptr;
        server->send(KIND, *port, buffer, nullptr);
        mlog("<" + cname + "> not callback access had send" + where);
    }
    buffer->release();
}
