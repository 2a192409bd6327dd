#include "NetworkStat.h"

NetworkStat::NetworkStat(const QString& interfaceName, quint64 rxBps, quint64 txBps)
    : m_id(QUuid::createUuid()), m_interface(interfaceName), m_rxBps(rxBps), m_txBps(txBps)
{}
