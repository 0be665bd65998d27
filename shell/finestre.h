#pragma once
// The windows of the program, each registered with the function that
// declares its controls (see common/controlli.h).

namespace frminput {
void Registra();
}
namespace frmDettaglio {
void Registra();
}
namespace frmDettaglio1 {
void Registra();
}
namespace frmcondensatore {
void Registra();
}
namespace frmsonoro1 {
void Registra();
}
namespace frmErrori {
void Registra();
}
namespace frmESEER {
void Registra();
}
namespace Info {
void Registra();
}
namespace PSWD {
void Registra();
}
namespace frmDatiStampa {
void Registra();
}
