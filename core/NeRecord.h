#pragma once
// One NE known to the data store: identity, address and credentials, its
// place in the location tree and on the map, and its equipment tree.

#include <cstdint>
#include <string>

#include "core/EntityAddress.h"
#include "core/EntityNode.h"
#include "core/Settings.h"

namespace ovram {

constexpr uint16_t kDefaultNePort = 19460;

// Credentials a new NE record starts with. They are installation settings
// (Ovram.ini), loaded once at start-up; these are the values of a new
// installation.
struct NeCredentialDefaults {
    std::string ftpUser = SpecOf(Setting::NeFtpUser).text;
    std::string ftpPassword = SpecOf(Setting::NeFtpPassword).text;
    std::string community = SpecOf(Setting::NeCommunity).text;
};
NeCredentialDefaults GetNeCredentialDefaults();
void SetNeCredentialDefaults(const NeCredentialDefaults& defaults);
// Reads [NE] FTPUSER, FTPPASSWORD and SNMPCOMMUNITY of the configuration file.
void LoadNeCredentialDefaults(const std::string& iniFile);

class CNeRecord {
public:
    CNeRecord(uint32_t detected = kTypeUnknownNe, uint32_t provisioned = kTypeUnknownNe);
    CNeRecord(uint32_t id, int locationId, const uint8_t* address, uint16_t port,
              const char* name, const char* community, uint32_t detected, uint32_t provisioned,
              const char* ftpPassword);
    CNeRecord(const CNeRecord&) = delete;
    CNeRecord& operator=(const CNeRecord&) = delete;

    void Set(uint32_t id, int locationId, const uint8_t* address, uint16_t port,
             const uint8_t* address2, const uint8_t* address3, const char* name,
             uint32_t detected, uint32_t provisioned, const char* ftpUser,
             const char* ftpPassword, const char* community, int state, int snmpVersion,
             int autoSync);
    void Assign(const CNeRecord& other);

    const char* GetIpText();
    void SetIp(const uint8_t* address, uint16_t port);
    void SetIp2(const uint8_t* address);
    void SetIp3(const uint8_t* address);
    void SetLocationId(int id) { locationId = id; }
    void SetName(const char* text);
    void SetFtpUser(const char* text);
    void SetFtpPassword(const char* text);
    void SetCommunity(const char* text);
    void SetSnmpVersion(int v) { snmpVersion = v; }
    void SetNeSeverity(int s);
    // The NE's node stands for its own alarm and for what it holds: the worst
    // of the severity of its own alarm row and its shelves', cards' and
    // ports'. Set in one step wherever either changes, so that no reader sees
    // the NE's own severity alone while the counts hold the worst.
    void SettleSeverity();
    void SetNeServiceEffect(int e);
    void SetAutoSyncMode(int m) { autoSync = m; }
    void SetConnState(int state);

    // Entity access by index (missing or absent nodes as each says).
    uint32_t GetProvisionedType(EntityIndex index);
    int IsEntityEmpty(EntityIndex index);
    int GetWorstSeverity(EntityIndex index);
    int GetEntitySeverity(EntityIndex index);
    // The state an NE shows wherever it stands for its whole equipment (tree,
    // map, location): the worst of its own severity and its shelves', cards'
    // and ports', as the last refresh pass of its alarms found it.
    int GetNeWorstSeverity();
    int IsEntitySuppressed(EntityIndex index);
    int IsEntityAcknowledged(EntityIndex index);
    void ClearLostAlarm(EntityIndex index);
    int GetEntityServiceEffect(EntityIndex index) const { (void)index; return 0; }

    static constexpr uint32_t kTypeUnknownNe = 0x7FFFFFFFu;

    CEntityNode root;
    uint32_t generation = 0;
    uint32_t neId = 0;
    int state = 0;
    int locationId = 0;
    uint8_t ip[4] = {};
    char ipText[22] = {};
    uint16_t port = kDefaultNePort;
    uint8_t ip2[4] = {};
    uint8_t ip3[4] = {};
    char name[21] = {};
    char ftpUser[17] = {};
    char ftpPassword[17] = {};
    char community[21] = {};
    int snmpVersion = 0;
    int autoSync = 2;
    int neSeverity = 0;
    int neServiceEffect = 0;
    float mapX = 0, mapY = 0;
    float reserved[2] = {0, 0};
    float drawnX = 0, drawnY = 0;
    int moved = 0;
    int inScope = 1;
    CNeRecord* prev = nullptr;
    CNeRecord* next = nullptr;
};

CEntityNode* FindEntityByAddress(CNeRecord* ne, const EntityAddress& address);
CEntityNode* FindEntityByIndex(CNeRecord* ne, EntityIndex index);
uint32_t GetEntityTypeByAddress(CNeRecord* ne, const EntityAddress& address);
uint32_t GetEntityTypeByIndex(CNeRecord* ne, EntityIndex index);
void SetEntityType(CNeRecord* ne, EntityIndex index, uint32_t detected, uint32_t provisioned);
int IsEntityInService(CNeRecord* ne, EntityIndex index);
void SetEntityInService(CNeRecord* ne, EntityIndex index, int flag);

} // namespace ovram

namespace ovram {

// Address order: the four bytes as unsigned, first byte most significant; a
// null address sorts first. Then the port as an unsigned 16-bit number.
int CompareIp(const uint8_t* a, const uint8_t* b);
int CompareIpPort(const uint8_t* a, uint16_t portA, const uint8_t* b, uint16_t portB);
int CompareIpText(const char* a, const char* b);

} // namespace ovram
