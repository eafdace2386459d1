// Native front door: runs the command line and turns errors into statuses.
#include <string>
#include <vector>

#include "brolt/cli.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/terminal.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 1;
    try {
        status = brolt::cli::main(args);
    } catch (const brolt::ExitRequest& request) {
        status = request.status();
    } catch (const brolt::Error& error) {
        brolt::terminal::print_err(std::string(brolt::kind_name(error.kind())) + ": " +
                                   error.display());
    } catch (const std::exception& error) {
        brolt::terminal::print_err(std::string("RuntimeError: ") + error.what());
    }
    brolt::terminal::flush();
    return status;
}
