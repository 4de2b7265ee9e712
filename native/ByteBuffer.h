// A growing buffer of bytes that a message to the game server is written into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace native {

/// Made by create with one reference; release drops it (and frees the buffer at the last one).
class ByteBuffer {
  public:
    /// A new, empty buffer holding one reference.
    static ByteBuffer* create();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    /// Appends one byte: the low 8 bits of the value, as a byte write of Java keeps them.
    void writeByte(int value);
    /// Appends raw bytes.
    void writeBytes(const void* data, size_t size);
    /// The bytes written so far.
    const std::vector<uint8_t>& getData() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

    /// Takes another reference.
    void retain() { ++refs_; }
    /// Drops a reference; the buffer is gone after the last one.
    void release();

  private:
    ByteBuffer() = default;
    ~ByteBuffer() = default;
    std::vector<uint8_t> bytes_;
    int refs_ = 1;
};

} // namespace native
