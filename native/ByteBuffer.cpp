// Byte buffers for server messages.
#include "native/ByteBuffer.h"

namespace native {

ByteBuffer* ByteBuffer::create() {
    return new ByteBuffer();
}

void ByteBuffer::writeByte(int value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xff));
}

void ByteBuffer::writeBytes(const void* data, size_t size) {
    auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

// The count is a plain int, so retain and release must not race across threads. The last release
// deletes the object; don't touch it afterwards.
void ByteBuffer::release() {
    if (--refs_ <= 0) delete this;
}

} // namespace native
