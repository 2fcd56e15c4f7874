#pragma once
// Owns the game-services plugin and forwards the game's service codes to it.

#include <memory>

#include "game/bridge/qzGamePluginIterface.h"

class qzGamePluginService {
public:
    qzGamePluginService() = default;
    qzGamePluginService(const qzGamePluginService&) = delete;
    qzGamePluginService& operator=(const qzGamePluginService&) = delete;
    virtual ~qzGamePluginService();

    /// Creates the plugin (there is one kind, whatever `type` says), registers it for host
    /// call-backs and initialises it; replaces a plugin made before. The plugin's result.
    int init(EPLUGINTYPE type);
    /// The plugin's result, or -1 without a plugin.
    int onGameEvent(int code, int a, int b);

    qzGamePluginIterface* getPlugin() const { return plugin_.get(); }

    /// The installed service, or none.
    static qzGamePluginService* getInst();
    static void setInst(qzGamePluginService* p);

private:
    std::unique_ptr<qzGamePluginIterface> plugin_;
};
