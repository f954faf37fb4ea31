// The radio network model library: the network model and the transmission-chain model.
#pragma once

#include "radio_network_model.h"
#include "tx_chain_model.h"
