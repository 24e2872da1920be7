#include <iostream>

int main() {
  std::cout << "Trimwerk " << TRIMWERK_VERSION << '\n';
  return 0;
}
