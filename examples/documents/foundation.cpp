// The components of docs/foundation.md: a detail that opens and closes with its master, and the failures of a
// component that reads a stream.

#include <cstdio>

#include "foundation/components/activatable_component.h"
#include "foundation/components/interface_connector.h"
#include "foundation/errors/checks.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/trace.h"
#include "foundation/streams/istreams.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text/format.h"

namespace qx {

/// Open or not, and nothing more.
class TMaster : public TQXActivatableComponent {
    QX_CLASS(TMaster, TQXActivatableComponent);

public:
    bool GetActive() const override { return open_; }

protected:
    void InternalOpen() override { open_ = true; }
    void InternalClose() override { open_ = false; }

private:
    bool open_ = false;
};

class TDetail : public TMaster {
    QX_CLASS(TDetail, TMaster);

protected:
    void Create(TComponent* owner, TComponent* master);

private:
    Owned<TQXActivatableIntfSource> master_;
};

void TDetail::Create(TComponent* owner, TComponent* master) {
    inherited::Create(owner);
    master_ = New<TQXActivatableIntfSource>(this);  // In the detail's Create.
    master_->OnAfterActiveChange = [this](bool active) {
        if (active) Open();
    };
    master_->OnBeforeActiveChange = [this](bool active) {
        if (!active) Close();
    };
    master_->SetInterfaceSourceComponent(master);  // Disconnected when the master is freed.
}

constexpr ResourceString kNoSuchTable = "There is no table %s";

/// Reads its rows from a stream, and writes them back through a COM-style method.
class TShop : public TQXInterfacedComponent {
    QX_CLASS(TShop, TQXInterfacedComponent);

public:
    void Open(const std::string& name);
    void Load(IStream* stream);
    HRESULT Commit(int);

    int saved = 0;

private:
    void Save() { ++saved; }
};

void TShop::Open(const std::string& name) {
    throw EQXException(Format(kNoSuchTable, name), this, "TShop.Open");  // Text, raiser, routine.
}

void TShop::Load(IStream* stream) { HRCheckObj(stream->Seek(0, STREAM_SEEK_SET, nullptr), this, "TShop.Load"); }

// Nothing leaves a COM-style method.
HRESULT TShop::Commit(int) {
    return HRGuard([&] {
        Save();
        return S_OK;
    });
}

}  // namespace qx

int main() {
    using namespace qx;
    QXDoTracing = [] { return true; };                 // Lines go to stderr, or to QXTraceLine.
    QXVerboseExceptionMessages = [] { return true; };  // Messages become whole reports.

    auto master = New<TMaster>(nullptr);
    auto detail = New<TDetail>(nullptr, master.get());
    master->Open();
    const bool followed = detail->GetActive();
    master->Close();
    std::printf("the detail opened with its master: %d, closed with it: %d\n", followed, !detail->GetActive());

    auto shop = New<TShop>(nullptr);
    auto bytes = New<TMemoryStream>();
    shop->Load(NewRef<TQXStreamAdapter>(bytes.get(), false, true).get());
    const bool committed = shop->Commit(0) == S_OK && shop->saved == 1;
    bool refused = false;
    try {
        shop->Open("Orders");
    } catch (const EQXException& error) {
        refused = error.Message.find("There is no table Orders") != std::string::npos;
    }
    return refused && followed && !detail->GetActive() && committed ? 0 : 1;
}
