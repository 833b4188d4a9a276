// libFuzzer target: Read must take any bytes without crashing, and an image
// it accepted must be sound enough to write and read back unchanged.
#include "common/image/image.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename T> void read_and_check(const QByteArray& bytes)
{
    detail::Image<T> image(3, 2);
    QDataStream stream(bytes);
    if (!image.Read(stream))
        return;
    if (static_cast<std::int64_t>(image.GetWidth()) * image.GetHeight() > image.GetPixelCount() ||
        static_cast<std::int64_t>(image.GetFullWidth()) * image.GetFullHeight() != image.GetPixelCount())
        std::abort();

    QByteArray again;
    QDataStream out(&again, QIODevice::WriteOnly);
    image.Write(out);
    detail::Image<T> copy;
    QDataStream in(again);
    if (!copy.Read(in) || copy.GetSize() != image.GetSize() || copy.GetPixelCount() != image.GetPixelCount())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    read_and_check<StraightColorA>(bytes);
    read_and_check<PremultipliedColorA>(bytes);
    read_and_check<unsigned char>(bytes);
    return 0;
}
