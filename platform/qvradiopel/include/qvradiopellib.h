// The radio network model library: the network model and the transmission-chain model.
#pragma once

#include "qvradiopel/radio_network_model.h"
#include "qvradiopel/tx_chain_model.h"
