#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/stream.h"

namespace qx {

/// A stream over bytes of its own. Writing behind the end fills the gap with zeros.
class TMemoryStream : public TStream {
    QX_CLASS(TMemoryStream, TStream);

public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes_.size()); }
    void SetSize(std::int64_t size) override;

    const std::string& GetBytes() const { return bytes_; }
    /// Replaces the contents and goes to the start.
    void SetBytes(std::string bytes);
    void Clear() { SetBytes({}); }

    void SaveToFile(const std::string& fileName) const;

protected:
    void Create(std::string bytes = {}) { bytes_ = std::move(bytes); }

private:
    std::string bytes_;
    std::int64_t position_ = 0;
};

}  // namespace qx
